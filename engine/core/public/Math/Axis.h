// Names of the three axes, for the per-axis accessors of matrices and transforms.
#pragma once

namespace EAxis
{
enum Type
{
	None,
	X,
	Y,
	Z,
};
}
