/*
 * Turns the command line into an FLaunchOptions in one pass from left to right, and holds the
 * usage text. A refused argument does not stop the pass: it adds a message to Errors and leaves
 * its field as it was, so Errors must be looked at before the other fields are relied on. The
 * number parsers write their output only on success. Checks between two options wait for the end
 * of the loop, so options can come in any order.
 */
#include "LaunchEngineLoop.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace
{
// Digits only: no sign, no spaces, no exponent.
bool ParseFrameCount(std::string_view Text, int32& OutValue)
{
	if (Text.empty() || Text.find_first_not_of("0123456789") != std::string_view::npos)
	{
		return false;
	}
	int64 Value = 0;
	const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
	// The 64-bit value lets 2147483648 parse and then fail the range check; longer digit runs that
	// overflow even int64 come back as an error from from_chars.
	if (Error != std::errc() || End != Text.data() + Text.size() || Value > std::numeric_limits<int32>::max())
	{
		return false;
	}
	OutValue = static_cast<int32>(Value);
	return true;
}

// A positive, finite number of seconds in plain decimal form ("0.02", "1e-2").
bool ParseSeconds(std::string_view Text, float& OutValue)
{
	// from_chars would also read "inf" and "nan"; the character set keeps them out. Texts such as
	// "1.5.2" pass here but stop the parse early, which the End check catches.
	if (Text.empty() || Text.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
	{
		return false;
	}
	double Value = 0.0;
	const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
	// The value must fit a float as well as a double: 1e39 is above the float maximum, and 1e-60
	// is positive but becomes 0 when narrowed. The maximum is tested before the cast, which is
	// undefined for values out of range.
	if (Error != std::errc() || End != Text.data() + Text.size() || !std::isfinite(Value) || Value <= 0.0
		|| Value > static_cast<double>(std::numeric_limits<float>::max()) || static_cast<float>(Value) <= 0.0f)
	{
		return false;
	}
	OutValue = static_cast<float>(Value);
	return true;
}
}

FLaunchOptions FLaunchOptions::Parse(int ArgC, const char* const* ArgV)
{
	FLaunchOptions Options;
	bool bFramesGiven = false;
	bool bDeltaGiven = false;
	bool bClientsGiven = false;
	for (int Index = 1; Index < ArgC; ++Index)
	{
		// A null argument is read as empty text, which ends up reported as an unknown option.
		const std::string_view Arg = ArgV[Index] ? ArgV[Index] : "";
		if (Arg == "--help" || Arg == "-h")
		{
			Options.bHelp = true;
			continue;
		}
		if (Arg == "--editor")
		{
			Options.bEditorSupport = true;
			continue;
		}

		// Options with a value: "--name VALUE" or "--name=VALUE".
		std::string_view Name = Arg;
		std::optional<std::string_view> Value;
		// Splits at the first '=', so "--level=a=b" gives the name "--level" and the value "a=b".
		if (const size_t Equals = Arg.find('='); Arg.rfind("--", 0) == 0 && Equals != std::string_view::npos)
		{
			Name = Arg.substr(0, Equals);
			Value = Arg.substr(Equals + 1);
		}
		if (Name != "--level" && Name != "--level-file" && Name != "--frames" && Name != "--dt" && Name != "--net" && Name != "--clients")
		{
			// No value is skipped here, so "--foo 3" reports both "--foo" and "3".
			Options.Errors.push_back("unknown option '" + std::string(Arg) + "'");
			continue;
		}
		if (!Value)
		{
			if (Index + 1 >= ArgC || !ArgV[Index + 1])
			{
				Options.Errors.push_back(std::string(Name) + " needs a value");
				continue;
			}
			// Advancing Index keeps the loop from reading the value as an option. The value may
			// start with a dash, so "--dt -1" reaches ParseSeconds and is refused there.
			Value = ArgV[++Index];
		}
		const std::string Text(*Value);

		if (Name == "--level" || Name == "--level-file")
		{
			// Empty values are refused, so a non-empty target means that the option was already
			// given.
			std::string& Target = Name == "--level" ? Options.LevelName : Options.LevelFile;
			if (Text.empty())
			{
				Options.Errors.push_back(std::string(Name) + " needs a non-empty value");
			}
			else if (!Target.empty())
			{
				Options.Errors.push_back(std::string(Name) + " is given twice");
			}
			else
			{
				Target = Text;
			}
		}
		else if (Name == "--frames")
		{
			int32 Frames = 0;
			if (bFramesGiven)
			{
				Options.Errors.push_back("--frames is given twice");
			}
			else if (!ParseFrameCount(Text, Frames))
			{
				Options.Errors.push_back("--frames: '" + Text + "' is not a whole number of frames from 0 to 2147483647");
			}
			else
			{
				Options.Frames = Frames;
			}
			// Set even when the value was refused, so a second --frames counts as a repeat either
			// way.
			bFramesGiven = true;
		}
		else if (Name == "--net")
		{
			if (!Options.NetMode.empty())
			{
				Options.Errors.push_back("--net is given twice");
			}
			else if (Text != "listen" && Text != "dedicated")
			{
				Options.Errors.push_back("--net: '" + Text + "' is neither 'listen' nor 'dedicated'");
			}
			else
			{
				Options.NetMode = Text;
			}
		}
		else if (Name == "--clients")
		{
			int32 Clients = 0;
			if (bClientsGiven)
			{
				Options.Errors.push_back("--clients is given twice");
			}
			else if (!ParseFrameCount(Text, Clients) || Clients > MaxClients)
			{
				Options.Errors.push_back("--clients: '" + Text + "' is not a whole number from 0 to " + std::to_string(MaxClients));
			}
			else
			{
				Options.NumClients = Clients;
			}
			bClientsGiven = true;
		}
		else
		{
			if (bDeltaGiven)
			{
				Options.Errors.push_back("--dt is given twice");
			}
			else if (!ParseSeconds(Text, Options.DeltaSeconds))
			{
				Options.Errors.push_back("--dt: '" + Text + "' is not a positive number of seconds");
			}
			bDeltaGiven = true;
		}
	}
	if (!Options.LevelName.empty() && !Options.LevelFile.empty())
	{
		Options.Errors.push_back("--level and --level-file cannot be used together");
	}
	// NumClients starts at 1, so only the flag tells whether --clients was given.
	if (bClientsGiven && Options.NetMode.empty())
	{
		Options.Errors.push_back("--clients needs --net");
	}
	return Options;
}

// The default level, the 1/60 frame time, and the client default and limit are written out by hand
// here; keep them in step with the constants and initial values in FLaunchOptions.
const char* FLaunchOptions::Usage()
{
	return "Usage: Velmor [options]\n"
		   "  --level NAME       run the level /Game/Levels/NAME (default: Default)\n"
		   "  --level-file PATH  run a level file from disk instead\n"
		   "  --frames N         run N frames (default: as many as the level needs to show everything)\n"
		   "  --dt SECONDS       the fixed time of each frame (default: 1/60)\n"
		   "  --editor           run with editor support (the editor-only modules, such as Settings, are loaded)\n"
		   "  --net MODE         run on a server world, MODE 'listen' (the host plays too) or 'dedicated', with client worlds\n"
		   "  --clients N        with --net: N client worlds join, each with a player (default: 1, at most 16)\n"
		   "  --help             show this text\n";
}
