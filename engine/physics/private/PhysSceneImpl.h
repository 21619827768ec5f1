// The scene's bodies and the Bullet collision world that holds them.
#pragma once

#include "Physics/PhysScene.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <memory>
#include <vector>

struct FPhysBody
{
	FPhysBodyDesc Desc;
	FPhysBodyId Id;
	// The scale the shapes were built for.
	FVector BuiltScale = FVector::OneVector;
	// A shape without size at the current scale: the body takes part in no query.
	bool bDegenerate = false;

	btCollisionObject Object;
	std::vector<std::unique_ptr<btCollisionShape>> Shapes;
	// Only for several shapes, or one shape away from the body's origin.
	std::unique_ptr<btCompoundShape> Compound;

	// Per-query bookkeeping: one hit per body and query.
	mutable uint64 QueryStamp = 0;
	mutable int32 QueryHitIndex = INDEX_NONE;
};

struct FPhysScene::FImpl
{
	btDefaultCollisionConfiguration Configuration;
	btCollisionDispatcher Dispatcher{&Configuration};
	// Queries need no pairs between bodies, so the broadphase keeps none.
	btNullPairCache PairCache;
	btDbvtBroadphase Broadphase{&PairCache};
	btCollisionWorld World{&Dispatcher, &Broadphase, &Configuration};

	struct FSlot
	{
		std::unique_ptr<FPhysBody> Body;
		uint32 Serial = 0;
	};
	std::vector<FSlot> Slots;
	std::vector<uint32> FreeSlots;
	uint32 NextSerial = 1;
	int32 NumBodies = 0;
	uint64 QueryStamp = 0;

	// The world must let go of the objects before they die with the slots.
	~FImpl()
	{
		for (FSlot& Slot : Slots)
		{
			if (Slot.Body)
			{
				World.removeCollisionObject(&Slot.Body->Object);
			}
		}
	}

	// Bullet rebalances its tree during a simulation step, which never runs here; one pass of
	// refinement after each insertion or move keeps the tree balanced at O(log n) per change.
	void RefineTree() { Broadphase.m_sets[0].optimizeIncremental(1); }

	void AddToWorld(FPhysBody& Body)
	{
		World.addCollisionObject(&Body.Object);
		RefineTree();
	}

	void UpdateInWorld(FPhysBody& Body)
	{
		World.updateSingleAabb(&Body.Object);
		RefineTree();
	}

	FPhysBody* Find(FPhysBodyId Id) const
	{
		if (!Id.IsValid() || Id.Index >= Slots.size() || Slots[Id.Index].Serial != Id.Serial)
		{
			return nullptr;
		}
		return Slots[Id.Index].Body.get();
	}
};

// The body of a Bullet object of the scene.
inline const FPhysBody* GetPhysBody(const btCollisionObject* Object)
{
	return Object ? static_cast<const FPhysBody*>(Object->getUserPointer()) : nullptr;
}
