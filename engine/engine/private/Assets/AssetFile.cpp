/*
 * Turns the text of an asset file into a class name and an ordered list of property texts, or into
 * a reason why it cannot. The JSON is parsed once, with a callback that watches for repeated keys,
 * and the resulting tree is then checked key by key. Property values stay plain text here; nothing
 * checks them against the class.
 */
#include "Assets/AssetFile.h"

#include <nlohmann/json.hpp>

#include <set>
#include <vector>

namespace UE::Assets
{
bool ParseAssetFile(const std::string& Text, FAssetFile& Out, FString& OutError)
{
	// A repeated key would silently drop one of its values, so it is refused.
	std::vector<std::set<std::string>> OpenObjects;
	// Holds only the first repeated key, which is enough for the message.
	std::string DuplicateKey;
	auto Callback = [&](int, nlohmann::ordered_json::parse_event_t Event, nlohmann::ordered_json& Parsed) {
		using EEvent = nlohmann::ordered_json::parse_event_t;
		if (Event == EEvent::object_start)
		{
			OpenObjects.emplace_back();
		}
		else if (Event == EEvent::object_end && !OpenObjects.empty())
		{
			OpenObjects.pop_back();
		}
		else if (Event == EEvent::key && !OpenObjects.empty() && Parsed.is_string())
		{
			const std::string& Key = Parsed.get_ref<const std::string&>();
			// Each open object has its own set, so {"Class":"A","Class":"B"} is refused while the
			// same key inside a nested object is fine.
			if (!OpenObjects.back().insert(Key).second && DuplicateKey.empty())
			{
				DuplicateKey = Key;
			}
		}
		// Returning false would drop the value from the parsed tree.
		return true;
	};
	// Ordered, so properties are imported in the order the file gives them.
	const nlohmann::ordered_json Json = nlohmann::ordered_json::parse(Text, Callback, false);
	// With exceptions off, a discarded value is how the parser reports a syntax error.
	if (Json.is_discarded())
	{
		// Parse again with exceptions only to learn where it broke; nothing escapes this function.
		FString Where;
		try
		{
			const nlohmann::ordered_json Unused = nlohmann::ordered_json::parse(Text);
			(void)Unused;
		}
		catch (const nlohmann::json::parse_error& Error)
		{
			Where = FString(std::string(Error.what()));
		}
		OutError = TEXT("bad JSON: ") + Where;
		return false;
	}
	if (!DuplicateKey.empty())
	{
		OutError = FString::Printf(TEXT("bad JSON: key \"%s\" appears twice"), *FString(DuplicateKey));
		return false;
	}
	if (!Json.is_object())
	{
		OutError = TEXT("an asset file must hold a JSON object");
		return false;
	}

	// Filled separately and moved out at the end, so Out is unchanged on every failure.
	FAssetFile Result;
	bool bHasClass = false;
	for (const auto& [Key, Value] : Json.items())
	{
		if (Key == "Class")
		{
			if (!Value.is_string() || Value.get_ref<const std::string&>().empty())
			{
				OutError = TEXT("\"Class\" must be a non-empty string");
				return false;
			}
			Result.ClassName = FString(Value.get_ref<const std::string&>());
			bHasClass = true;
		}
		else if (Key == "Properties")
		{
			if (!Value.is_object())
			{
				OutError = TEXT("\"Properties\" must be a JSON object");
				return false;
			}
			for (const auto& [Name, PropertyValue] : Value.items())
			{
				if (!PropertyValue.is_string())
				{
					OutError = FString::Printf(TEXT("property '%s': the value must be a string in text form"), *FString(Name));
					return false;
				}
				Result.Properties.Add({FString(Name), FString(PropertyValue.get_ref<const std::string&>())});
			}
		}
		else
		{
			OutError = FString::Printf(TEXT("unknown key \"%s\" (expected \"Class\" and \"Properties\")"), *FString(Key));
			return false;
		}
	}
	if (!bHasClass)
	{
		OutError = TEXT("missing \"Class\"");
		return false;
	}
	Out = MoveTemp(Result);
	return true;
}
}
