/*
 * Keeps a list of registered module initializers and a list of started modules, and moves modules
 * from the first to the second. Start-up, whether for all registered modules or for one requested
 * by name, goes through StartModule, which creates the module, records it and then starts it. The
 * manager owns the started modules and deletes them at shutdown, working back from the most
 * recently recorded.
 */
#include "Modules/ModuleManager.h"

#include "Misc/AssertionMacros.h"
#include "UObject/NameTypes.h"

FModuleManager& FModuleManager::Get()
{
	// Never destroyed: modules may be looked up from other static destructors.
	static FModuleManager* Instance = new FModuleManager();
	return *Instance;
}

void FModuleManager::RegisterStaticallyLinkedModule(const TCHAR* ModuleName, FInitializeStaticallyLinkedModule Initializer)
{
	// Duplicates are not rejected; a lookup by name returns the earliest registration.
	Registrations.push_back(FRegistration{ModuleName, Initializer, false});
}

void FModuleManager::RegisterOnDemandModule(const TCHAR* ModuleName, FInitializeStaticallyLinkedModule Initializer)
{
	// The flag keeps the module out of StartupRegisteredModules, so it starts only when LoadModule
	// asks for it.
	Registrations.push_back(FRegistration{ModuleName, Initializer, true});
}

const FModuleManager::FRegistration* FModuleManager::FindRegistration(const FName& ModuleName) const
{
	for (const FRegistration& Registration : Registrations)
	{
		if (FName(Registration.Name.c_str()) == ModuleName)
		{
			return &Registration;
		}
	}
	return nullptr;
}

IModuleInterface* FModuleManager::FindLoaded(const FName& ModuleName) const
{
	for (const FLoaded& Entry : Loaded)
	{
		if (FName(Entry.Name.c_str()) == ModuleName)
		{
			return Entry.Module;
		}
	}
	return nullptr;
}

IModuleInterface* FModuleManager::GetModule(const FName& ModuleName) const
{
	return FindLoaded(ModuleName);
}

bool FModuleManager::IsModuleLoaded(const FName& ModuleName) const
{
	return FindLoaded(ModuleName) != nullptr;
}

bool FModuleManager::IsModuleRegistered(const FName& ModuleName) const
{
	return FindRegistration(ModuleName) != nullptr;
}

IModuleInterface* FModuleManager::StartModule(const FRegistration& Registration)
{
	// A missing initializer and one that returns null are both treated as a failed start.
	IModuleInterface* Module = Registration.Initializer ? Registration.Initializer() : nullptr;
	if (Module == nullptr)
	{
		return nullptr;
	}
	// Recorded before StartupModule so that a lookup or load of the same name during start-up
	// finds this instance and does not create a second. Modules loaded from within StartupModule
	// are therefore listed after this one.
	Loaded.push_back(FLoaded{Registration.Name, Module});
	Module->StartupModule();
	if (OnModuleStarted)
	{
		OnModuleStarted(Registration.Name.c_str(), *Module);
	}
	return Module;
}

IModuleInterface* FModuleManager::LoadModule(const FName& ModuleName, EModuleLoadResult* OutResult)
{
	// Loading is idempotent: a module already recorded is returned without being started again.
	if (IModuleInterface* Existing = FindLoaded(ModuleName))
	{
		if (OutResult)
		{
			*OutResult = EModuleLoadResult::Success;
		}
		return Existing;
	}
	const FRegistration* Registration = FindRegistration(ModuleName);
	if (Registration == nullptr)
	{
		if (OutResult)
		{
			*OutResult = EModuleLoadResult::FileNotFound;
		}
		return nullptr;
	}
	IModuleInterface* Module = StartModule(*Registration);
	// FailedToInitialize means the name was registered but no module was created, whereas
	// FileNotFound above means the name is unknown.
	if (OutResult)
	{
		*OutResult = Module ? EModuleLoadResult::Success : EModuleLoadResult::FailedToInitialize;
	}
	return Module;
}

IModuleInterface& FModuleManager::LoadModuleChecked(const FName& ModuleName)
{
	IModuleInterface* Module = LoadModule(ModuleName);
	check(Module != nullptr);
	return *Module;
}

void FModuleManager::StartupRegisteredModules()
{
	// Index loop: a module's start-up may register or load others.
	for (size_t Index = 0; Index < Registrations.size(); ++Index)
	{
		// Taken by value because start-up code may add registrations, and growing the list can
		// move its elements.
		const FRegistration Registration = Registrations[Index];
		// The loaded check matters when an earlier module in this loop has already pulled this one
		// in.
		if (!Registration.bOnDemand && !FindLoaded(FName(Registration.Name.c_str())))
		{
			StartModule(Registration);
		}
	}
}

void FModuleManager::ShutdownModules()
{
	while (!Loaded.empty())
	{
		// The last entry goes first, so a module can still use those recorded before it while it
		// shuts down.
		IModuleInterface* Module = Loaded.back().Module;
		Module->ShutdownModule();
		Loaded.pop_back();
		delete Module;
	}
}

std::vector<std::wstring> FModuleManager::GetLoadedModuleNames() const
{
	// Names are copied in the order the modules were recorded, so later loads do not affect the
	// result.
	std::vector<std::wstring> Names;
	for (const FLoaded& Entry : Loaded)
	{
		Names.push_back(Entry.Name);
	}
	return Names;
}
