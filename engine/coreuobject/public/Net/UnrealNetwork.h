// Registration of replicated properties, inside a class's GetLifetimeReplicatedProps:
//
//   void AMyActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
//   {
//       Super::GetLifetimeReplicatedProps(OutLifetimeProps);
//       DOREPLIFETIME(AMyActor, Health);
//   }
//
// The member must be one of the class's own UPROPERTYs marked Replicated or ReplicatedUsing:
// anything else is reported with the class and property names and not registered. Registering a
// property again keeps its first entry.
#pragma once

#include "UObject/Class.h"
#include "UObject/CoreNet.h"
#include "UObject/UnrealType.h"

#define DOREPLIFETIME_WITH_PARAMS(c, v, params) \
	{ \
		RegisterReplicatedLifetimeProperty(GetReplicatedProperty(c::StaticClass(), GET_MEMBER_NAME_CHECKED(c, v)), OutLifetimeProps, params); \
	}

// Stand-in choice: the same lookup as DOREPLIFETIME_WITH_PARAMS (there are no generated
// replication indices to make it faster).
#define DOREPLIFETIME_WITH_PARAMS_FAST(c, v, params) DOREPLIFETIME_WITH_PARAMS(c, v, params)

#define DOREPLIFETIME(c, v) DOREPLIFETIME_WITH_PARAMS(c, v, FDoRepLifetimeParams())

#define DOREPLIFETIME_CONDITION(c, v, cond) \
	{ \
		FDoRepLifetimeParams RepLifetimeParams_##v; \
		RepLifetimeParams_##v.Condition = cond; \
		DOREPLIFETIME_WITH_PARAMS(c, v, RepLifetimeParams_##v); \
	}
