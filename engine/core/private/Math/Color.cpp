/*
 * Converts colors between 8-bit and float channels, and to and from text. The sRGB curve applies
 * to red, green and blue, while alpha stays linear in both directions. Text parsing rejects bad
 * input as a whole and does not return partly read channels.
 */
#include "Math/Color.h"

#include "MathText.h"
#include "Misc/CString.h"

#include <cmath>

using UE::Math::Private::ENamedValue;
using UE::Math::Private::ParseNamedFloat;

namespace
{
// -1 for a character that is not a hex digit.
int32 HexDigitValue(TCHAR C)
{
	if (!FChar::IsHexDigit(C))
	{
		return -1;
	}
	return FChar::IsDigit(C) ? C - '0' : FChar::ToUpper(C) - 'A' + 10;
}

float DecodeSRGB(uint8 Value)
{
	const double C = Value / 255.0;
	return static_cast<float>(C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4));
}

uint8 QuantizeUnit(float Value)
{
	// Clamping first keeps the cast within a byte: 0.2 becomes 51, and 1.5 becomes 255.
	return static_cast<uint8>(FMath::RoundToInt(FMath::Clamp(Value, 0.0f, 1.0f) * 255.0f));
}

float EncodeSRGB(float Linear)
{
	const double C = FMath::Clamp(Linear, 0.0f, 1.0f);
	return static_cast<float>(C <= 0.0031308 ? C * 12.92 : 1.055 * std::pow(C, 1.0 / 2.4) - 0.055);
}
}

FColor FColor::FromHex(const FString& HexString)
{
	const int32 Start = (HexString.Len() > 0 && HexString[0] == '#') ? 1 : 0;
	const int32 Digits = HexString.Len() - Start;
	if (Digits != 6 && Digits != 8)
	{
		// Callers get transparent black for a wrong length or a bad digit, the same value
		// "00000000" yields.
		return FColor(0, 0, 0, 0);
	}
	// Alpha starts opaque for the six-digit form: "#FF8000" gives (255, 128, 0, 255).
	uint8 Bytes[4] = {0, 0, 0, 255};
	for (int32 Index = 0; Index < Digits; Index += 2)
	{
		const int32 High = HexDigitValue(HexString[Start + Index]);
		const int32 Low = HexDigitValue(HexString[Start + Index + 1]);
		if (High < 0 || Low < 0)
		{
			return FColor(0, 0, 0, 0);
		}
		Bytes[Index / 2] = static_cast<uint8>(High * 16 + Low);
	}
	return FColor(Bytes[0], Bytes[1], Bytes[2], Bytes[3]);
}

FString FColor::ToHex() const
{
	// Writes eight digits in the R, G, B, A order that FromHex reads, so the result parses back to
	// the same color.
	return FString::Printf(TEXT("%02X%02X%02X%02X"), R, G, B, A);
}

FLinearColor::FLinearColor(const FColor& Color)
	: R(DecodeSRGB(Color.R)), G(DecodeSRGB(Color.G)), B(DecodeSRGB(Color.B)), A(Color.A / 255.0f)
{
}

FColor FLinearColor::ToFColor(bool bSRGB) const
{
	if (bSRGB)
	{
		return FColor(QuantizeUnit(EncodeSRGB(R)), QuantizeUnit(EncodeSRGB(G)), QuantizeUnit(EncodeSRGB(B)), QuantizeUnit(A));
	}
	return FColor(QuantizeUnit(R), QuantizeUnit(G), QuantizeUnit(B), QuantizeUnit(A));
}

FString FLinearColor::ToString() const
{
	return FString::Printf(TEXT("(R=%f,G=%f,B=%f,A=%f)"), R, G, B, A);
}

bool FLinearColor::InitFromString(const FString& InSourceString)
{
	// Parsing into a local leaves this color untouched on failure. Alpha is optional: a missing
	// "A=" keeps 1, but a malformed one fails the call.
	FLinearColor Parsed(0.0f, 0.0f, 0.0f, 1.0f);
	if (ParseNamedFloat(*InSourceString, TEXT("R="), Parsed.R) != ENamedValue::Found
		|| ParseNamedFloat(*InSourceString, TEXT("G="), Parsed.G) != ENamedValue::Found
		|| ParseNamedFloat(*InSourceString, TEXT("B="), Parsed.B) != ENamedValue::Found
		|| ParseNamedFloat(*InSourceString, TEXT("A="), Parsed.A) == ENamedValue::Malformed)
	{
		return false;
	}
	*this = Parsed;
	return true;
}
