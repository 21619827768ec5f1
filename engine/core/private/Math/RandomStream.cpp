#include "Math/RandomStream.h"

uint32 FRandomStream::GetUnsignedInt() const
{
	MutateSeed();
	return Seed;
}

int32 FRandomStream::RandHelper(int32 A) const
{
	// The product can round up to A in single precision; the result stays below A.
	return A > 0 ? FMath::Min(FMath::TruncToInt(GetFraction() * static_cast<float>(A)), A - 1) : 0;
}

int32 FRandomStream::RandRange(int32 Min, int32 Max) const
{
	const int64 Range = static_cast<int64>(Max) - static_cast<int64>(Min) + 1;
	if (Range <= 0)
	{
		return Min;
	}
	if (Range <= 0x7fffffff)
	{
		return Min + RandHelper(static_cast<int32>(Range));
	}
	// Wider than int32 (Min far below zero, Max far above): the same draw, in double precision.
	const int64 Offset = static_cast<int64>(static_cast<double>(GetFraction()) * static_cast<double>(Range));
	return static_cast<int32>(Min + (Offset < Range ? Offset : Range - 1));
}

FVector FRandomStream::VRand() const
{
	FVector Result;
	float LengthSquared;
	do
	{
		Result.X = GetFraction() * 2.0f - 1.0f;
		Result.Y = GetFraction() * 2.0f - 1.0f;
		Result.Z = GetFraction() * 2.0f - 1.0f;
		LengthSquared = Result.SizeSquared();
	} while (LengthSquared > 1.0f || LengthSquared < KINDA_SMALL_NUMBER);
	return Result * FMath::InvSqrt(LengthSquared);
}
