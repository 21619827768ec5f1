// Between the engine's math types and Bullet's (both single precision, same conventions).
#pragma once

#include "Math/Quat.h"
#include "Math/Vector.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

inline btVector3 ToBullet(const FVector& V) { return btVector3(V.X, V.Y, V.Z); }
inline btQuaternion ToBullet(const FQuat& Q) { return btQuaternion(Q.X, Q.Y, Q.Z, Q.W); }
inline btTransform ToBullet(const FQuat& Rotation, const FVector& Location) { return btTransform(ToBullet(Rotation), ToBullet(Location)); }
inline FVector FromBullet(const btVector3& V) { return FVector(V.x(), V.y(), V.z()); }
