// The module registry: statically linked modules register a name and a factory before main;
// pre-init creates and starts them in registration order; exit shuts them down in reverse order.
#pragma once

#include "HAL/Platform.h"
#include "Modules/ModuleInterface.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UObject/NameTypes.h"

enum class EModuleLoadResult : uint8
{
	Success,
	FileNotFound,
	FailedToInitialize,
};

class FModuleManager
{
public:
	using FInitializeStaticallyLinkedModule = IModuleInterface* (*)();

	// Built on first use, so registrants may call it during static initialization.
	static FModuleManager& Get();

	void RegisterStaticallyLinkedModule(const TCHAR* ModuleName, FInitializeStaticallyLinkedModule Initializer);

	// A module registered here is started only when asked for by name (LoadModule), never by
	// StartupRegisteredModules: the editor-only modules.
	void RegisterOnDemandModule(const TCHAR* ModuleName, FInitializeStaticallyLinkedModule Initializer);

	// Only looks up: never loads.
	IModuleInterface* GetModule(const FName& ModuleName) const;
	bool IsModuleLoaded(const FName& ModuleName) const;
	bool IsModuleRegistered(const FName& ModuleName) const;

	// Creates and starts a registered module unless it is already loaded.
	IModuleInterface* LoadModule(const FName& ModuleName, EModuleLoadResult* OutResult = nullptr);
	IModuleInterface& LoadModuleChecked(const FName& ModuleName);

	// Pre-init: creates and starts every registered module that is not yet loaded, in registration order.
	void StartupRegisteredModules();
	// Exit: shuts down the loaded modules in reverse load order, then deletes them.
	void ShutdownModules();

	// Names of the loaded modules in load order.
	std::vector<std::wstring> GetLoadedModuleNames() const;

	template <typename T>
	static T* GetModulePtr(const FName& ModuleName)
	{
		return static_cast<T*>(Get().GetModule(ModuleName));
	}
	template <typename T>
	static T& LoadModuleChecked(const FName& ModuleName)
	{
		return static_cast<T&>(Get().LoadModuleChecked(ModuleName));
	}

	// Set by the launch code before pre-init: called with each module name after it started.
	std::function<void(const TCHAR* /*ModuleName*/, IModuleInterface& /*Module*/)> OnModuleStarted;

	FModuleManager(const FModuleManager&) = delete;
	FModuleManager& operator=(const FModuleManager&) = delete;

private:
	FModuleManager() = default;

	struct FRegistration
	{
		std::wstring Name;
		FInitializeStaticallyLinkedModule Initializer = nullptr;
		bool bOnDemand = false;
	};
	struct FLoaded
	{
		std::wstring Name;
		IModuleInterface* Module = nullptr;
	};

	const FRegistration* FindRegistration(const FName& ModuleName) const;
	IModuleInterface* FindLoaded(const FName& ModuleName) const;
	IModuleInterface* StartModule(const FRegistration& Registration);

	std::vector<FRegistration> Registrations;
	std::vector<FLoaded> Loaded;
};

// Records a statically linked module when its translation unit's static initializers run.
template <class ModuleClass>
class FStaticallyLinkedModuleRegistrant
{
public:
	explicit FStaticallyLinkedModuleRegistrant(const TCHAR* InModuleName)
	{
		FModuleManager::Get().RegisterStaticallyLinkedModule(InModuleName, &InitializeModule);
	}
	static IModuleInterface* InitializeModule() { return new ModuleClass(); }
};

template <class ModuleClass>
class FOnDemandModuleRegistrant
{
public:
	explicit FOnDemandModuleRegistrant(const TCHAR* InModuleName)
	{
		FModuleManager::Get().RegisterOnDemandModule(InModuleName, &InitializeModule);
	}
	static IModuleInterface* InitializeModule() { return new ModuleClass(); }
};

// The engine's default module classes.
class FDefaultModuleImpl : public IModuleInterface
{
};

class FDefaultGameModuleImpl : public FDefaultModuleImpl
{
public:
	virtual bool IsGameModule() const override { return true; }
};

#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName) \
	static FStaticallyLinkedModuleRegistrant<ModuleImplClass> ModuleRegistrant##ModuleName(TEXT(#ModuleName));

#define IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) IMPLEMENT_MODULE(ModuleImplClass, ModuleName)

// An engine module that starts only when something loads it by name (the editor-only ones).
#define IMPLEMENT_ON_DEMAND_MODULE(ModuleImplClass, ModuleName) \
	static FOnDemandModuleRegistrant<ModuleImplClass> ModuleRegistrant##ModuleName(TEXT(#ModuleName));

#include "Modules/Boilerplate/ModuleBoilerplate.h"
