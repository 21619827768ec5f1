/*
 * Checks what the game module adds to the program: new and delete operators that go through
 * FMemory, the encryption key callback, the target name, and the module object's loading and
 * shut-down. For the allocation checks the linker sends calls to FMemory::Malloc and Free to the
 * wrap functions here, which note them while an FRecordScope is alive and then pass them on to the
 * real ones. The last test needs a module that nothing earlier in the process has loaded, and it
 * shuts down what it loads.
 */
#include "CoreMinimal.h"
#include "HAL/PlatformMisc.h"
#include "Misc/CoreDelegates.h"
#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <new>
#include <set>

// Link-time seams (-Wl,--wrap): every call the game module makes to FMemory::Malloc/Free lands
// here first, so the tests can see what the allocation operators pass on.
namespace
{
// The recording state is kept per thread, so allocations on other threads do not disturb the
// counts.
thread_local bool GRecording = false;
thread_local int GMallocCalls = 0;
thread_local SIZE_T GLastMallocSize = 0;
thread_local uint32 GLastMallocAlignment = 0;
thread_local int GFreeCalls = 0;
// The starting value is a non-null marker, because null is itself an argument the tests expect to
// see.
thread_local void* GLastFreed = reinterpret_cast<void*>(1);

// Clears the counts and the last freed pointer, but not the last size and alignment, which mean
// something only once GMallocCalls is above zero. Scopes must not be nested, since the end of the
// inner one stops recording for the outer one.
struct FRecordScope
{
	FRecordScope()
	{
		GMallocCalls = 0;
		GFreeCalls = 0;
		GLastFreed = reinterpret_cast<void*>(1);
		GRecording = true;
	}
	~FRecordScope() { GRecording = false; }
};
}

// With --wrap, the prefix __real_ before a mangled name reaches the real function, here
// FMemory::Malloc(unsigned long, unsigned int). The C linkage keeps the name from being mangled
// again. A changed parameter type changes the symbol, so these names and the linker flags have to
// follow it.
extern "C" void* __real__ZN7FMemory6MallocEmj(SIZE_T Count, uint32 Alignment);
extern "C" void __real__ZN7FMemory4FreeEPv(void* Ptr);

// Touches only the thread-local values, because an allocation made here would lead back into this
// function.
extern "C" void* __wrap__ZN7FMemory6MallocEmj(SIZE_T Count, uint32 Alignment)
{
	if (GRecording)
	{
		++GMallocCalls;
		GLastMallocSize = Count;
		GLastMallocAlignment = Alignment;
	}
	return __real__ZN7FMemory6MallocEmj(Count, Alignment);
}

extern "C" void __wrap__ZN7FMemory4FreeEPv(void* Ptr)
{
	if (GRecording)
	{
		++GFreeCalls;
		GLastFreed = Ptr;
	}
	__real__ZN7FMemory4FreeEPv(Ptr);
}

TEST(GameModule, ZeroByteNewGivesDistinctLiveAllocations)
{
	std::array<void*, 16> Blocks{};
	{
		FRecordScope Record;
		for (void*& Block : Blocks)
		{
			Block = ::operator new(0);
		}
		EXPECT_EQ(GMallocCalls, 16);
		// A request for zero bytes is passed on as one byte, which is what makes the addresses
		// distinct. The alignment is 0 because this form of new takes none.
		EXPECT_EQ(GLastMallocSize, 1u);
		EXPECT_EQ(GLastMallocAlignment, 0u);
	}
	// Filled after the scope has ended, so the set's own nodes are not counted.
	std::set<void*> Distinct(Blocks.begin(), Blocks.end());
	EXPECT_EQ(Distinct.size(), Blocks.size());
	for (void* Block : Blocks)
	{
		ASSERT_NE(Block, nullptr);
		static_cast<unsigned char*>(Block)[0] = 0xAB; // one usable byte
		::operator delete(Block);
	}
}

TEST(GameModule, DeleteOfNullReachesFreeUnchanged)
{
	struct FCase
	{
		const char* Name;
		void (*Delete)();
	};
	const FCase Cases[] = {
		{"delete", [] { ::operator delete(nullptr); }},
		{"delete[]", [] { ::operator delete[](nullptr); }},
		{"sized delete", [] { ::operator delete(nullptr, 16); }},
		{"aligned delete", [] { ::operator delete(nullptr, std::align_val_t(64)); }},
		{"nothrow delete", [] { ::operator delete(nullptr, std::nothrow); }},
		{"sized aligned delete[]", [] { ::operator delete[](nullptr, 32, std::align_val_t(32)); }},
	};
	for (const FCase& Case : Cases)
	{
		FRecordScope Record;
		Case.Delete();
		EXPECT_EQ(GFreeCalls, 1) << Case.Name;
		// The scope set this to the non-null marker, so null here shows that Free was really
		// called with null.
		EXPECT_EQ(GLastFreed, nullptr) << Case.Name;
	}
}

TEST(GameModule, EveryNewFormForwardsSizeAndAlignment)
{
	struct FCase
	{
		const char* Name;
		void* (*New)();
		void (*Delete)(void*);
		// What Malloc should receive, not what was asked for: the rows that request 0 bytes expect
		// 1.
		SIZE_T Size;
		// 0 in the rows whose new takes no alignment; they skip the modulo check below, which
		// would divide by zero.
		uint32 Alignment;
	};
	const FCase Cases[] = {
		{"new", [] { return ::operator new(24); }, [](void* P) { ::operator delete(P); }, 24, 0},
		{"new[]", [] { return ::operator new[](40); }, [](void* P) { ::operator delete[](P); }, 40, 0},
		{"nothrow new", [] { return ::operator new(8, std::nothrow); }, [](void* P) { ::operator delete(P, std::nothrow); }, 8, 0},
		{"nothrow new[]", [] { return ::operator new[](0, std::nothrow); }, [](void* P) { ::operator delete[](P, std::nothrow); }, 1, 0},
		{"aligned new", [] { return ::operator new(100, std::align_val_t(64)); }, [](void* P) { ::operator delete(P, std::align_val_t(64)); }, 100, 64},
		{"aligned new[]", [] { return ::operator new[](10, std::align_val_t(256)); }, [](void* P) { ::operator delete[](P, 10, std::align_val_t(256)); }, 10, 256},
		{"aligned nothrow new", [] { return ::operator new(0, std::align_val_t(32), std::nothrow); }, [](void* P) { ::operator delete(P, std::align_val_t(32), std::nothrow); }, 1, 32},
	};
	for (const FCase& Case : Cases)
	{
		FRecordScope Record;
		void* Block = Case.New();
		EXPECT_EQ(GMallocCalls, 1) << Case.Name;
		EXPECT_EQ(GLastMallocSize, Case.Size) << Case.Name;
		EXPECT_EQ(GLastMallocAlignment, Case.Alignment) << Case.Name;
		if (Case.Alignment != 0)
		{
			EXPECT_EQ(reinterpret_cast<UPTRINT>(Block) % Case.Alignment, 0u) << Case.Name;
		}
		Case.Delete(Block);
		EXPECT_EQ(GFreeCalls, 1) << Case.Name;
		EXPECT_EQ(GLastFreed, Block) << Case.Name;
	}
}

TEST(GameModule, KeyCallbackWritesTheSame32BytesAndNothingPast)
{
	FEncryptionKeyCallback Callback = FCoreDelegates::GetEncryptionKeyCallback();
	ASSERT_NE(Callback, nullptr);

	// The bytes on either side of the key reveal a write outside its 32 bytes. With only unsigned
	// char members there is no padding between them.
	struct FGuarded
	{
		unsigned char Before[8];
		unsigned char Key[32];
		unsigned char After[8];
	};
	FGuarded First;
	FGuarded Second;
	std::memset(&First, 0x5A, sizeof(First));
	// 0xA5 has every bit of 0x5A flipped, so a key byte the callback left alone would differ
	// between the two buffers.
	std::memset(&Second, 0xA5, sizeof(Second));
	Callback(First.Key);
	Callback(Second.Key);

	EXPECT_EQ(std::memcmp(First.Key, Second.Key, 32), 0);
	for (int Index = 0; Index < 8; ++Index)
	{
		EXPECT_EQ(First.Before[Index], 0x5A);
		EXPECT_EQ(First.After[Index], 0x5A);
		EXPECT_EQ(Second.Before[Index], 0xA5);
		EXPECT_EQ(Second.After[Index], 0xA5);
	}
	// The buffer is written whatever it held: two different fillings give one key.
	uint8 ViaEngine[32];
	ASSERT_TRUE(FCoreDelegates::GetContentEncryptionKey(ViaEngine));
	EXPECT_EQ(std::memcmp(ViaEngine, First.Key, 32), 0);
}

TEST(GameModule, TargetNameIsVelmorAfterStaticInitialization)
{
	EXPECT_STREQ(FPlatformMisc::GetUBTTargetName(), TEXT("Velmor"));
}

TEST(GameModule, ModuleIsAGameModuleWithEmptyLifecycle)
{
	FModuleManager& Modules = FModuleManager::Get();
	ASSERT_TRUE(Modules.IsModuleRegistered(FName(TEXT("Velmor"))));
	EXPECT_EQ(Modules.GetModule(FName(TEXT("Velmor"))), nullptr) << "GetModule never loads";

	// The lower-case spelling finds the module registered as Velmor, because FName comparison
	// ignores case.
	IModuleInterface* Module = Modules.LoadModule(FName(TEXT("velmor")));
	ASSERT_NE(Module, nullptr);
	EXPECT_TRUE(Module->IsGameModule());
	EXPECT_TRUE(Module->SupportsDynamicReloading());
	EXPECT_TRUE(Module->SupportsAutomaticShutdown());
	EXPECT_EQ(Modules.GetModule(FName(TEXT("Velmor"))), Module);

	{
		// Start-up already ran inside LoadModule; shut-down and deletion touch only the object.
		FRecordScope Record;
		Modules.ShutdownModules();
		// Shut-down may free other blocks too, but the module object has to be the last.
		EXPECT_GE(GFreeCalls, 1);
		// Module dangles by now, so only its address may be compared.
		EXPECT_EQ(GLastFreed, static_cast<void*>(Module)) << "the module object is freed through FMemory";
	}
	EXPECT_EQ(Modules.GetModule(FName(TEXT("Velmor"))), nullptr);
}
