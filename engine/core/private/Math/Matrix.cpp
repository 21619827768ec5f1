/*
 * Implements 4x4 matrix arithmetic for row vectors: rows 0 to 2 hold the images of the X, Y and Z
 * axes, and a vector is multiplied from the left. Determinant and Inverse both copy the floats
 * into doubles and run the same elimination, which overwrites its working copy. The conversion to
 * pitch, yaw and roll reads the axes row by row and builds a roll-free rotation to measure the
 * roll against.
 */
#include "Math/Matrix.h"

#include "Math/Quat.h"
#include "Math/RotationMatrix.h"
#include "Math/Rotator.h"

#include <cmath>
#include <utility>

// Since vectors stand on the left, A * B applies A first and then B.
FMatrix FMatrix::operator*(const FMatrix& Other) const
{
	FMatrix Result(ForceInitToZero);
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Column = 0; Column < 4; ++Column)
		{
			float Sum = 0.0f;
			for (int32 K = 0; K < 4; ++K)
			{
				Sum += M[Row][K] * Other.M[K][Column];
			}
			Result.M[Row][Column] = Sum;
		}
	}
	return Result;
}

// Exact comparison, so rounding differences count; Equals takes a tolerance per element.
bool FMatrix::operator==(const FMatrix& Other) const
{
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Column = 0; Column < 4; ++Column)
		{
			if (M[Row][Column] != Other.M[Row][Column])
			{
				return false;
			}
		}
	}
	return true;
}

bool FMatrix::Equals(const FMatrix& Other, float Tolerance) const
{
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Column = 0; Column < 4; ++Column)
		{
			if (FMath::Abs(M[Row][Column] - Other.M[Row][Column]) > Tolerance)
			{
				return false;
			}
		}
	}
	return true;
}

FVector FMatrix::TransformPosition(const FVector& V) const
{
	return TransformVector(V) + GetOrigin();
}

FVector FMatrix::TransformVector(const FVector& V) const
{
	// Each component is V dotted with a column, which adds up the rows weighted by V. With row 0
	// equal to (0, 1, 0), the input (1, 0, 0) comes out as (0, 1, 0).
	return FVector(
		V.X * M[0][0] + V.Y * M[1][0] + V.Z * M[2][0],
		V.X * M[0][1] + V.Y * M[1][1] + V.Z * M[2][1],
		V.X * M[0][2] + V.Y * M[1][2] + V.Z * M[2][2]);
}

FMatrix FMatrix::GetTransposed() const
{
	FMatrix Result(ForceInitToZero);
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Column = 0; Column < 4; ++Column)
		{
			Result.M[Row][Column] = M[Column][Row];
		}
	}
	return Result;
}

namespace
{
// Gauss-Jordan elimination with partial pivoting, in double precision. Reduces Work to the
// identity while applying the same row operations to Inverse (when given). Returns the
// determinant; 0 for a singular matrix, in which case Inverse is left unfinished.
double Eliminate(double (&Work)[4][4], double (*Inverse)[4][4])
{
	double Det = 1.0;
	for (int32 Col = 0; Col < 4; ++Col)
	{
		int32 Pivot = Col;
		for (int32 Row = Col + 1; Row < 4; ++Row)
		{
			// Taking the largest entry left in the column limits the growth of rounding errors in
			// the division below.
			if (std::fabs(Work[Row][Col]) > std::fabs(Work[Pivot][Col]))
			{
				Pivot = Row;
			}
		}
		// If even the largest candidate is zero, the rows are linearly dependent and no pivot
		// exists.
		if (Work[Pivot][Col] == 0.0)
		{
			return 0.0;
		}
		if (Pivot != Col)
		{
			// Exchanging two rows flips the sign of the determinant.
			Det = -Det;
			for (int32 K = 0; K < 4; ++K)
			{
				std::swap(Work[Pivot][K], Work[Col][K]);
				if (Inverse)
				{
					std::swap((*Inverse)[Pivot][K], (*Inverse)[Col][K]);
				}
			}
		}
		const double PivotValue = Work[Col][Col];
		// Subtracting multiples of one row from another leaves the determinant alone, so it is the
		// signed product of the pivots: a diagonal of 2, 3, 4, 1 gives 24.
		Det *= PivotValue;
		for (int32 K = 0; K < 4; ++K)
		{
			Work[Col][K] /= PivotValue;
			if (Inverse)
			{
				(*Inverse)[Col][K] /= PivotValue;
			}
		}
		for (int32 Row = 0; Row < 4; ++Row)
		{
			if (Row == Col || Work[Row][Col] == 0.0)
			{
				continue;
			}
			// Copied first, because the loop overwrites Work[Row][Col] while later columns still
			// need the factor.
			const double Factor = Work[Row][Col];
			for (int32 K = 0; K < 4; ++K)
			{
				Work[Row][K] -= Factor * Work[Col][K];
				if (Inverse)
				{
					(*Inverse)[Row][K] -= Factor * (*Inverse)[Col][K];
				}
			}
		}
	}
	return Det;
}

void ToDouble(const float (&In)[4][4], double (&Out)[4][4])
{
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			Out[Row][Col] = In[Row][Col];
		}
	}
}
}

float FMatrix::Determinant() const
{
	double Work[4][4];
	ToDouble(M, Work);
	return static_cast<float>(Eliminate(Work, nullptr));
}

FMatrix FMatrix::Inverse() const
{
	double Work[4][4];
	ToDouble(M, Work);
	double Result[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
	const double Det = Eliminate(Work, &Result);
	// A singular matrix or a determinant that is not finite yields Identity, so the result alone
	// does not reveal the failure.
	if (Det == 0.0 || !std::isfinite(Det))
	{
		return Identity;
	}
	FMatrix Inverted(ForceInitToZero);
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			Inverted.M[Row][Col] = static_cast<float>(Result[Row][Col]);
		}
	}
	return Inverted;
}

FVector FMatrix::GetScaledAxis(EAxis::Type Axis) const
{
	switch (Axis)
	{
	case EAxis::X:
		return FVector(M[0][0], M[0][1], M[0][2]);
	case EAxis::Y:
		return FVector(M[1][0], M[1][1], M[1][2]);
	case EAxis::Z:
		return FVector(M[2][0], M[2][1], M[2][2]);
	default:
		return FVector::ZeroVector;
	}
}

void FMatrix::SetAxis(int32 i, const FVector& Axis)
{
	check(i >= 0 && i <= 2);
	M[i][0] = Axis.X;
	M[i][1] = Axis.Y;
	M[i][2] = Axis.Z;
}

FRotator FMatrix::Rotator() const
{
	const FVector XAxis = GetScaledAxis(EAxis::X);
	const FVector YAxis = GetScaledAxis(EAxis::Y);
	const FVector ZAxis = GetScaledAxis(EAxis::Z);

	// Atan2 depends only on ratios, so the length of the X axis does not matter: (0, 2, 0) gives
	// pitch 0 and yaw 90. Roll has to be 0 here because the next matrix is built from this value.
	FRotator Rotator(
		FMath::RadiansToDegrees(FMath::Atan2(XAxis.Z, FMath::Sqrt(FMath::Square(XAxis.X) + FMath::Square(XAxis.Y)))),
		FMath::RadiansToDegrees(FMath::Atan2(XAxis.Y, XAxis.X)),
		0.0f);
	// Roll: where the Y and Z axes lie against the right axis of the roll-free rotation.
	const FVector SYAxis = FRotationMatrix(Rotator).GetScaledAxis(EAxis::Y);
	// For a pure rotation the two dot products are the sine and the cosine of the roll.
	Rotator.Roll = FMath::RadiansToDegrees(FMath::Atan2(ZAxis | SYAxis, YAxis | SYAxis));
	return Rotator;
}

FQuat FMatrix::ToQuat() const
{
	return FQuat(*this);
}
