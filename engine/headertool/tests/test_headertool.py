"""Unit tests of the header tool: what it reads, what it writes, and how it refuses bad input."""

import contextlib
import io
import os
import tempfile
import textwrap
import unittest

from velmor_headertool.cli import parse_module, run
from velmor_headertool.codegen import ModuleGenerator
from velmor_headertool.errors import HeaderError


def header(body, name="Thing"):
    return textwrap.dedent('''\
        #pragma once
        #include "UObject/Object.h"
        #include "%s.generated.h"
        ''' % name) + textwrap.dedent(body)


def parse(body, name="Thing"):
    """Parses one header; returns its declarations."""
    headers = parse_module([("/src/%s.h" % name, header(body, name))], ["/src"])
    return headers[0].items if headers else []


def parse_error(body, name="Thing"):
    try:
        parse(body, name)
    except HeaderError as e:
        return e
    raise AssertionError("no error for:\n" + body)


class ClassDeclarations(unittest.TestCase):
    def test_class_specifiers_set_flags_and_config(self):
        cases = [
            ("Abstract", ["CLASS_Abstract"], None),
            ("config=Game, defaultconfig", ["CLASS_Config", "CLASS_DefaultConfig"], "Game"),
            ("Config=BlockoutTools, DefaultConfig", ["CLASS_Config", "CLASS_DefaultConfig"], "BlockoutTools"),
            ("Transient, HideDropDown", ["CLASS_Transient", "CLASS_HideDropDown"], None),
            ("EditInlineNew, CollapseCategories, Const", ["CLASS_EditInlineNew", "CLASS_CollapseCategories", "CLASS_Const"], None),
            ("DefaultToInstanced, BlueprintType, Blueprintable", ["CLASS_DefaultToInstanced"], None),
            ("ClassGroup=(Custom), meta=(BlueprintSpawnableComponent)", [], None),
        ]
        for specifiers, flags, config in cases:
            with self.subTest(specifiers=specifiers):
                cls = parse('''
                    UCLASS(%s)
                    class MYMODULE_API UThing : public UObject
                    {
                        GENERATED_BODY()
                    };
                    ''' % specifiers)[0]
                self.assertEqual(cls.name, "UThing")
                self.assertEqual(cls.super_name, "UObject")
                self.assertEqual(sorted(f for f in cls.flags if not f.startswith("!")), sorted(flags))
                self.assertEqual(cls.config_name, config)

    def test_metadata_is_kept_including_unknown_keys(self):
        cls = parse('''
            UCLASS(meta=(BlueprintSpawnableComponent, Invented="x y", Number=3))
            class UThing : public UObject
            {
                GENERATED_BODY()
            };
            ''')[0]
        self.assertIn(("BlueprintSpawnableComponent", ""), cls.meta)
        self.assertIn(("Invented", "x y"), cls.meta)
        self.assertIn(("Number", "3"), cls.meta)

    def test_several_classes_in_one_header_keep_their_lines(self):
        items = parse('''
            UCLASS()
            class UFirst : public UObject
            {
                GENERATED_BODY()
            };

            UCLASS()
            class USecond : public UFirst
            {
                GENERATED_BODY()
            };
            ''')
        self.assertEqual([i.name for i in items], ["UFirst", "USecond"])
        self.assertEqual(items[1].super_name, "UFirst")
        self.assertNotEqual(items[0].body_line, items[1].body_line)


class PropertyDeclarations(unittest.TestCase):
    def properties(self, decls):
        cls = parse('''
            UCLASS()
            class UThing : public UObject
            {
                GENERATED_BODY()
            public:
            %s
            };
            ''' % textwrap.indent(textwrap.dedent(decls), "    "))[0]
        return {p.name: p for p in cls.properties}

    def test_specifiers_to_flags(self):
        cases = [
            ("EditAnywhere", {"CPF_Edit"}),
            ("EditDefaultsOnly", {"CPF_Edit", "CPF_DisableEditOnInstance"}),
            ("VisibleAnywhere", {"CPF_Edit", "CPF_EditConst"}),
            ("BlueprintReadWrite", {"CPF_BlueprintVisible"}),
            ("BlueprintReadOnly", {"CPF_BlueprintVisible", "CPF_BlueprintReadOnly"}),
            ("Replicated", {"CPF_Net"}),
            ("SaveGame", {"CPF_SaveGame"}),
            ("Config", {"CPF_Config"}),
            ("Transient", {"CPF_Transient"}),
            ("BlueprintAssignable", {"CPF_BlueprintAssignable"}),
            ("Instanced", {"CPF_InstancedReference", "CPF_ExportObject", "CPF_PersistentInstance"}),
            ("meta=(ExposeOnSpawn=\"true\")", {"CPF_ExposeOnSpawn"}),
            ("", set()),
        ]
        for specifier, flags in cases:
            with self.subTest(specifier=specifier):
                props = self.properties("UPROPERTY(%s)\nFOnThing Value;" % specifier)
                got = set(props["Value"].flags) - {"CPF_NativeAccessSpecifierPublic"}
                self.assertEqual(got, flags)

    def test_replicated_using_names_the_function(self):
        p = self.properties("UPROPERTY(EditAnywhere, BlueprintReadWrite, ReplicatedUsing=OnRep_BasePose)\nFGameplayTag BasePose;")["BasePose"]
        self.assertEqual(p.rep_notify, "OnRep_BasePose")
        self.assertIn("CPF_RepNotify", p.flags)
        self.assertIn("CPF_Net", p.flags)

    def test_types_are_classified(self):
        props = self.properties('''
            UPROPERTY() bool bA;
            UPROPERTY() uint8 bBits : 1;
            UPROPERTY() float Speed = 40.0f;
            UPROPERTY() int32 Count{3};
            UPROPERTY() FName Name = TEXT("x");
            UPROPERTY() FText Text;
            UPROPERTY() TSubclassOf<class AFloatingTextActor> TextClass;
            UPROPERTY() class UStaticMesh* mesh;
            UPROPERTY() UClass* AnyClass;
            UPROPERTY() TWeakObjectPtr<AActor> Weak;
            UPROPERTY() TArray<AFloatingTextActor*> ActiveTextActors;
            UPROPERTY() TArray<TEnumAsByte<ECollisionChannel>> objectTypes;
            UPROPERTY() TMap<UPrimitiveComponent*, EQRX_CombatColliderType> TrackedMeshes;
            UPROPERTY() TMap<TEnumAsByte<EPhysicalSurface>, USoundCue*> Sounds;
            UPROPERTY() TSet<FName> Names;
            UPROPERTY() ECubeParts part;
            UPROPERTY() TEnumAsByte<EDrawDebugTrace::Type> Draw;
            UPROPERTY() FVector2D doorSize = FVector2D(2.f, 3.f);
            ''')
        expected = {
            "bA": "bool", "bBits": "bool", "Speed": "numeric", "Count": "numeric", "Name": "name", "Text": "text",
            "TextClass": "class", "mesh": "object", "AnyClass": "class", "Weak": "weak", "ActiveTextActors": "array",
            "objectTypes": "array", "TrackedMeshes": "map", "Sounds": "map", "Names": "set", "part": "enum",
            "Draw": "bytenum", "doorSize": "value",
        }
        self.assertEqual({k: v.type.kind for k, v in props.items()}, expected)
        self.assertTrue(props["bBits"].bitfield)
        self.assertEqual(props["TextClass"].type.ref_name, "AFloatingTextActor")
        self.assertEqual(props["mesh"].type.ref_name, "UStaticMesh")
        self.assertEqual(props["Draw"].type.ref_name, "EDrawDebugTrace")
        self.assertEqual([i.kind for i in props["TrackedMeshes"].type.inner], ["object", "enum"])
        self.assertEqual(props["objectTypes"].type.inner[0].ref_name, "ECollisionChannel")

    def test_property_named_like_its_type(self):
        props = self.properties("UPROPERTY(EditAnywhere, BlueprintAssignable)\n::FOnSplitStack FOnSplitStack;")
        p = props["FOnSplitStack"]
        self.assertEqual(p.type.kind, "value")
        self.assertEqual(p.type.cpp, "::FOnSplitStack")

    def test_access_is_recorded(self):
        cls = parse('''
            UCLASS()
            class UThing : public UObject
            {
                GENERATED_BODY()
                UPROPERTY()
                int32 Hidden;
            protected:
                UPROPERTY()
                int32 Kept;
            public:
                UPROPERTY(VisibleAnywhere, BlueprintReadOnly, meta=(AllowPrivateAccess="true"))
                int32 Shown;
            };
            ''')[0]
        self.assertEqual([(p.name, p.access) for p in cls.properties],
                         [("Hidden", "private"), ("Kept", "protected"), ("Shown", "public")])
        self.assertIn("CPF_NativeAccessSpecifierPrivate", cls.properties[0].flags)


class FunctionDeclarations(unittest.TestCase):
    def functions(self, decls):
        cls = parse('''
            UCLASS()
            class UThing : public UObject
            {
                GENERATED_BODY()
            public:
            %s
            };
            ''' % textwrap.indent(textwrap.dedent(decls), "    "))[0]
        return cls, {f.name: f for f in cls.functions}

    def test_kinds_and_flags(self):
        _, fns = self.functions('''
            UFUNCTION(BlueprintImplementableEvent)
            void initialize(const FText& text);
            UFUNCTION(Client, Unreliable, BlueprintCallable)
            void AddFloatingText_CLIENT(const FText& text, FVector world_location);
            UFUNCTION(Server, Reliable)
            void ServerSetAimOffset(const FRotator InAimOffset);
            UFUNCTION(NetMulticast, Unreliable)
            void NetMultiSetLookAt(const FVector LookAt);
            UFUNCTION(BlueprintNativeEvent, BlueprintCallable, BlueprintPure)
            float OverwriteCalcVolume() const;
            UFUNCTION(BlueprintPure)
            static UThing* K2_GetThing(AActor* Actor);
            UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly)
            bool AddItemsOfClass(const TSubclassOf<AActor> Class, const int32 Quantity, FText& OutNote);
            UFUNCTION()
            void OnTextDestroyed(AActor* destroyed_actor);
            ''')
        self.assertEqual(fns["initialize"].kind, "implementable")
        self.assertNotIn("FUNC_Native", fns["initialize"].flags)
        self.assertEqual(fns["AddFloatingText_CLIENT"].kind, "rpc")
        self.assertIn("FUNC_NetClient", fns["AddFloatingText_CLIENT"].flags)
        self.assertNotIn("FUNC_NetReliable", fns["AddFloatingText_CLIENT"].flags)
        self.assertIn("FUNC_NetReliable", fns["ServerSetAimOffset"].flags)
        self.assertIn("FUNC_NetMulticast", fns["NetMultiSetLookAt"].flags)
        self.assertEqual(fns["OverwriteCalcVolume"].kind, "native")
        self.assertTrue({"FUNC_Const", "FUNC_BlueprintPure", "FUNC_HasOutParms"} <= set(fns["OverwriteCalcVolume"].flags))
        self.assertTrue(fns["K2_GetThing"].is_static)
        self.assertIn("FUNC_Static", fns["K2_GetThing"].flags)
        add = fns["AddItemsOfClass"]
        self.assertEqual([p.name for p in add.params], ["Class", "Quantity", "OutNote"])
        self.assertEqual([p.is_out for p in add.params], [False, False, True])
        self.assertIn("CPF_ConstParm", add.params[1].flags)
        self.assertEqual(add.params[0].type.kind, "class")
        self.assertEqual([p.name for p in fns["AddFloatingText_CLIENT"].params], ["text", "world_location"])
        self.assertEqual(fns["OnTextDestroyed"].params[0].name, "destroyed_actor")

    def test_generated_header_declares_implementations_once(self):
        cls, _ = self.functions('''
            UFUNCTION(Server, Reliable)
            void ServerA(int32 X);
            UFUNCTION(Server, Reliable)
            void ServerB(int32 X);
            void ServerB_Implementation(int32 X);
            UFUNCTION(BlueprintImplementableEvent)
            void Shown();
            ''')
        headers = parse_module([("/src/Thing.h", header('''
            UCLASS()
            class UThing : public UObject
            {
                GENERATED_BODY()
            public:
                UFUNCTION(Server, Reliable)
                void ServerA(int32 X);
                UFUNCTION(Server, Reliable)
                void ServerB(int32 X);
                void ServerB_Implementation(int32 X);
                UFUNCTION(BlueprintImplementableEvent)
                void Shown();
            };
            '''))], ["/src"])
        text = ModuleGenerator("Mod", headers).generated_header(headers[0])
        self.assertIn("virtual void ServerA_Implementation(int32 X);", text)
        self.assertNotIn("ServerB_Implementation", text)
        self.assertNotIn("Shown_Implementation", text)
        self.assertIn("#define Mod_Thing_h_%d_GENERATED_BODY" % cls.body_line, text)


    def test_generated_header_declares_replicated_props_for_classes_that_replicate(self):
        headers = parse_module([("/src/Thing.h", header('''
            UCLASS()
            class UPlain : public UObject
            {
                GENERATED_BODY()
                UPROPERTY()
                int32 Count;
            };
            UCLASS()
            class USends : public UPlain
            {
                GENERATED_BODY()
                UPROPERTY(Replicated)
                int32 Health;
            };
            UCLASS()
            class UNotifies : public UObject
            {
                GENERATED_BODY()
                UPROPERTY(ReplicatedUsing = OnRep_Armed)
                bool bArmed;
                UFUNCTION()
                void OnRep_Armed();
            };
            UCLASS()
            class UDeclares : public UObject
            {
                GENERATED_BODY()
            public:
                virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
                UPROPERTY(Replicated)
                int32 Health;
            };
            UCLASS()
            class UInherits : public USends
            {
                GENERATED_BODY()
                UPROPERTY(NotReplicated)
                int32 Local;
            };
            '''))], ["/src"])
        text = ModuleGenerator("Mod", headers).generated_header(headers[0])
        declaration = "virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;"
        bodies = {}
        for chunk in text.split("#define ")[1:]:
            bodies[chunk.split("\n", 1)[0]] = chunk
        declared = {}
        for item in headers[0].items:
            body = next(b for k, b in bodies.items() if k.startswith("Mod_Thing_h_%d_GENERATED_BODY" % item.body_line))
            declared[item.name] = declaration in body
        self.assertEqual(declared, {"UPlain": False, "USends": True, "UNotifies": True, "UDeclares": False, "UInherits": False})


class EnumsAndDelegates(unittest.TestCase):
    def test_enum_forms(self):
        items = parse('''
            UENUM(BlueprintType)
            enum class ECubeParts : uint8
            {
                top UMETA(DisplayName = "Top"),
                bottom = 1,
            };

            UENUM()
            enum EBlockoutMaterialType
            {
                BlockoutMaterialType_Grid,
                BlockoutMaterialType_CustomMaterial
            };

            UENUM()
            namespace EDrawDebugTrace
            {
                enum Type
                {
                    None,
                    ForDuration,
                };
            }
            ''')
        cube, material, trace = items
        self.assertEqual(cube.form, "EnumClass")
        self.assertEqual(cube.enumerators, [("top", [("DisplayName", "Top")]), ("bottom", [])])
        self.assertEqual(cube.registered_name("top"), "ECubeParts::top")
        self.assertEqual(material.form, "Regular")
        self.assertEqual(material.registered_name("BlockoutMaterialType_Grid"), "BlockoutMaterialType_Grid")
        self.assertEqual(trace.form, "Namespaced")
        self.assertEqual(trace.cpp_type(), "EDrawDebugTrace::Type")

    def test_delegates_and_their_parameters(self):
        items = parse('''
            DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnEndAttack);
            DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnPoseChanged, FGameplayTag, OldValue, FGameplayTag, NewValue);
            DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(FCharacterMadeFootstepSound, FHitResult, HitEvent, float, VolumeMulti,
                UAudioComponent*, Sound, UNiagaraSystem*, Particle, FName, Key);
            DECLARE_DYNAMIC_DELEGATE_OneParam(FOnValue, const TMap<FName, int32>&, Values);
            ''')
        self.assertEqual([d.name for d in items], ["FOnEndAttack", "FOnPoseChanged", "FCharacterMadeFootstepSound", "FOnValue"])
        self.assertEqual(items[0].params, [])
        self.assertEqual(items[2].signature_name, "CharacterMadeFootstepSound__DelegateSignature")
        self.assertEqual([p.name for p in items[2].params], ["HitEvent", "VolumeMulti", "Sound", "Particle", "Key"])
        self.assertGreater(items[2].end_line, items[2].line)
        self.assertFalse(items[3].multicast)
        self.assertEqual(items[3].params[0].type.kind, "map")

    def test_multiline_delegate_defines_every_line(self):
        headers = parse_module([("/src/Thing.h", header('''
            DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnTwo,
                int32, A,
                int32, B);
            '''))], ["/src"])
        d = headers[0].items[0]
        text = ModuleGenerator("Mod", headers).generated_header(headers[0])
        for line in range(d.line, d.end_line + 1):
            self.assertIn("#define Mod_Thing_h_%d_DELEGATE" % line, text)

    def test_enum_declared_in_a_later_header_is_known(self):
        first = header('''
            UCLASS()
            class UUser : public UObject
            {
                GENERATED_BODY()
                UPROPERTY()
                TEnumAsByte<EPlain> Value;
            };
            ''', "AUser")
        second = header('''
            UENUM()
            enum EPlain { Plain_A };
            ''', "BEnum")
        headers = parse_module([("/src/AUser.h", first), ("/src/BEnum.h", second)], ["/src"])
        self.assertEqual([h.include_path for h in headers], ["AUser.h", "BEnum.h"])
        bad = header('''
            UCLASS()
            class UUser : public UObject
            {
                GENERATED_BODY()
                UPROPERTY()
                EPlain Value;
            };
            ''', "AUser")
        with self.assertRaises(HeaderError) as ctx:
            parse_module([("/src/AUser.h", bad), ("/src/BEnum.h", second)], ["/src"])
        self.assertIn("TEnumAsByte<EPlain>", ctx.exception.message)


class Errors(unittest.TestCase):
    def test_bad_declarations_fail_with_file_and_line(self):
        cases = [
            ('UCLASS(Flying)\nclass UThing : public UObject\n{\n\tGENERATED_BODY()\n};', 4, "unknown class specifier 'Flying'"),
            ('UCLASS()\nclass UThing : public UObject\n{\n};', 5, "no GENERATED_BODY"),
            ('UCLASS()\nclass UThing : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY(Shiny)\n\tint32 X;\n};', 8, "unknown property specifier 'Shiny'"),
            ('UCLASS()\nclass UThing : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tint X;\n};', 9, "sized types"),
            ('UCLASS()\nclass UThing : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tint32 X[4];\n};', 9, "static arrays"),
            ('UCLASS()\nclass UThing : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY(BlueprintReadWrite)\n\tint32 X;\n};', 9,
             "AllowPrivateAccess"),
            ('UCLASS()\nclass UThing : public UObject\n{\n\tGENERATED_BODY()\npublic:\n\tUFUNCTION(Server)\n\tvoid ServerGo();\n};', 10,
             "needs Reliable or Unreliable"),
            ('UCLASS()\nclass UThing : public UObject\n{\n\tGENERATED_BODY()\npublic:\n\tUFUNCTION(Server, Reliable, WithValidation)\n\tvoid S();\n};', 9,
             "WithValidation"),
            ('UCLASS()\nclass UThing : public UObject\n{\n\tGENERATED_BODY()\npublic:\n\tUFUNCTION(BlueprintNativeEvent)\n\tvirtual void E();\n};', 10,
             "must not be virtual"),
            ('UCLASS()\nclass UThing : public UObject\n{\n\tGENERATED_BODY()\npublic:\n\tUFUNCTION()\n\tvoid F(int32);\n};', 10,
             "needs a name"),
            ('UPROPERTY()\nint32 Loose;', 4, "outside of a UCLASS"),
            ('UCLASS()\nclass UThing : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY(ExposeOnSpawn)\n\tint32 X;\n};', 8,
             "ExposeOnSpawn is metadata"),
            ('UCLASS()\nclass UThing : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tstd::string X;\n};', 9,
             "not supported by reflection"),
            ('UCLASS()\nclass UThing : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tTArray<TArray<int32>> X;\n};', 9,
             "containers of containers"),
            ('USTRUCT()\nstruct FThing\n{\n\tGENERATED_BODY()\n\tUPROPERTY(Replicated)\n\tint32 X;\n};', 9, "cannot be replicated"),
            ('UENUM()\nenum class EThing : int32 { A };', 5, "uint8"),
            ('DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnThing, int32, A);', 4, "takes the delegate name and 2"),
            ('UCLASS()\nclass UThing : public UObject\n{\n\tGENERATED_BODY()\n\t/* unterminated', 8, "unterminated comment"),
            ('UCLASS()\nclass UThing : public UObject\n{\n\tGENERATED_BODY()\n#if !UE_BUILD_SHIPPING\n\tUPROPERTY()\n\tint32 X;\n#endif\n};', 9,
             "cannot be inside '#if !UE_BUILD_SHIPPING'"),
        ]
        for body, line, message in cases:
            with self.subTest(message=message):
                e = parse_error(body)
                self.assertIn(message, e.message)
                self.assertEqual(e.line, line, str(e))
                self.assertTrue(str(e).startswith("/src/Thing.h:%d: error: " % line), str(e))

    def test_generated_include_must_be_last(self):
        text = '#pragma once\n#include "Thing.generated.h"\n#include "Other.h"\nUENUM()\nenum class EX : uint8 { A };\n'
        with self.assertRaises(HeaderError) as ctx:
            parse_module([("/src/Thing.h", text)], ["/src"])
        self.assertEqual(ctx.exception.line, 3)
        missing = '#pragma once\nUENUM()\nenum class EX : uint8 { A };\n'
        with self.assertRaises(HeaderError):
            parse_module([("/src/Thing.h", missing)], ["/src"])

    def test_editor_only_blocks_are_skipped(self):
        cls = parse('''
            UCLASS()
            class UThing : public UObject
            {
                GENERATED_BODY()
            #if WITH_EDITORONLY_DATA
                UPROPERTY()
                int32 EditorOnly;
            #endif
                UPROPERTY()
                int32 Always;
            };
            ''')[0]
        self.assertEqual([p.name for p in cls.properties], ["Always"])


class ModuleOutput(unittest.TestCase):
    def test_module_source_registers_in_order_with_name_constants(self):
        actor = header('''
            UCLASS(Abstract)
            class AFloatingTextActor : public AActor
            {
                GENERATED_BODY()
            public:
                UFUNCTION(BlueprintImplementableEvent)
                void initialize(const FText& text);
            };
            ''', "FloatingTextActor")
        component = header('''
            UCLASS()
            class UFloatingTextComponent : public UActorComponent
            {
                GENERATED_BODY()
            public:
                UFUNCTION(Client, Unreliable, BlueprintCallable)
                void AddFloatingText_CLIENT(const FText& text, FVector world_location);
            private:
                UPROPERTY(EditDefaultsOnly, BlueprintReadOnly, meta=(AllowPrivateAccess="true"))
                TSubclassOf<AFloatingTextActor> FloatingTextActorClass;
            };
            ''', "FloatingTextComponent")
        headers = parse_module([("/src/FloatingTextComponent.h", component), ("/src/FloatingTextActor.h", actor)], ["/src"])
        source = ModuleGenerator("Velmor", headers).module_source()
        order = [source.index(s) for s in (
            'RegisterNameConstant(TEXT("/Script/Velmor"), TEXT("initialize"))',
            'EDeferredKind::Class, TEXT("/Script/Velmor"), TEXT("AFloatingTextActor")',
            'RegisterNameConstant(TEXT("/Script/Velmor"), TEXT("AddFloatingText_CLIENT"))',
            'EDeferredKind::Class, TEXT("/Script/Velmor"), TEXT("UFloatingTextComponent")',
        )]
        self.assertEqual(order, sorted(order))
        self.assertIn('#include "FloatingTextActor.h"', source)
        self.assertIn("UClass* Z_Construct_UClass_AActor_NoRegister();", source)
        self.assertIn("static UE::CoreUObject::Gen::FEventFunctionCache Z_FunctionCache_AFloatingTextActor_initialize;", source)
        self.assertIn("ProcessEvent(Z_FunctionCache_AFloatingTextActor_initialize.Find(this, NAME_AFloatingTextActor_initialize), &Parms);",
                      source)
        self.assertIn("AddFloatingText_CLIENT_Implementation(Parms.text, Parms.world_location)", source)
        self.assertIn("offsetof(UFloatingTextComponent, FloatingTextActorClass)", source)

    def test_cli_writes_outputs_and_reports_errors(self):
        with tempfile.TemporaryDirectory() as tmp:
            good = os.path.join(tmp, "Good.h")
            with open(good, "w") as f:
                f.write(header('UENUM()\nenum class EGood : uint8 { A };\n', "Good"))
            plain = os.path.join(tmp, "Plain.h")
            with open(plain, "w") as f:
                f.write("#pragma once\nstruct FPlain {};\n")
            out = os.path.join(tmp, "out")
            self.assertEqual(run(["--module", "Mod", "--out", out, "--root", tmp, good, plain]), 0)
            self.assertTrue(os.path.exists(os.path.join(out, "Good.generated.h")))
            self.assertFalse(os.path.exists(os.path.join(out, "Plain.generated.h")))
            self.assertTrue(os.path.exists(os.path.join(out, "Mod.gen.cpp")))

            bad = os.path.join(tmp, "Bad.h")
            with open(bad, "w") as f:
                f.write(header('UENUM(Sparkly)\nenum class EBad : uint8 { A };\n', "Bad"))
            err = io.StringIO()
            with contextlib.redirect_stderr(err):
                self.assertEqual(run(["--module", "Mod", "--out", out, "--root", tmp, bad]), 1)
            self.assertIn("Bad.h:4: error: unknown enum specifier 'Sparkly'", err.getvalue())


if __name__ == "__main__":
    unittest.main()
