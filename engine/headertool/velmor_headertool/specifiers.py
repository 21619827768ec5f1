"""Specifier words and the flags they set.

Specifiers compare without regard to case, as the engine's tool does. A word not listed here is
an error; metadata (meta=(...)) is kept whatever its keys.
"""

# Property specifiers: word -> flags. Words taking a value are handled in the parser.
PROPERTY_SPECIFIERS = {
    "editanywhere": ["CPF_Edit"],
    "editdefaultsonly": ["CPF_Edit", "CPF_DisableEditOnInstance"],
    "editinstanceonly": ["CPF_Edit", "CPF_DisableEditOnTemplate"],
    "visibleanywhere": ["CPF_Edit", "CPF_EditConst"],
    "visibledefaultsonly": ["CPF_Edit", "CPF_EditConst", "CPF_DisableEditOnInstance"],
    "visibleinstanceonly": ["CPF_Edit", "CPF_EditConst", "CPF_DisableEditOnTemplate"],
    "blueprintreadwrite": ["CPF_BlueprintVisible"],
    "blueprintreadonly": ["CPF_BlueprintVisible", "CPF_BlueprintReadOnly"],
    "blueprintassignable": ["CPF_BlueprintAssignable"],
    "blueprintcallable": ["CPF_BlueprintCallable"],
    "blueprintauthorityonly": ["CPF_BlueprintAuthorityOnly"],
    "replicated": ["CPF_Net"],
    "notreplicated": ["CPF_RepSkip"],
    "savegame": ["CPF_SaveGame"],
    "config": ["CPF_Config"],
    "globalconfig": ["CPF_Config", "CPF_GlobalConfig"],
    "transient": ["CPF_Transient"],
    "duplicatetransient": ["CPF_DuplicateTransient"],
    "nonpieduplicatetransient": ["CPF_NonPIEDuplicateTransient"],
    "textexporttransient": ["CPF_TextExportTransient"],
    "instanced": ["CPF_PersistentInstance", "CPF_ExportObject", "CPF_InstancedReference"],
    "export": ["CPF_ExportObject"],
    "noclear": ["CPF_NoClear"],
    "editfixedsize": ["CPF_EditFixedSize"],
    "advanceddisplay": ["CPF_AdvancedDisplay"],
    "simpledisplay": ["CPF_SimpleDisplay"],
    "interp": ["CPF_Edit", "CPF_BlueprintVisible", "CPF_Interp"],
    "assetregistrysearchable": ["CPF_AssetRegistrySearchable"],
    "nontransactional": ["CPF_NonTransactional"],
    "skipserialization": ["CPF_SkipSerialization"],
}

# Property specifiers that take a value and only become metadata.
PROPERTY_VALUE_META = {"category": "Category", "blueprintgetter": "BlueprintGetter",
                       "blueprintsetter": "BlueprintSetter"}

FUNCTION_SPECIFIERS = {
    "blueprintcallable": ["FUNC_BlueprintCallable"],
    "blueprintpure": ["FUNC_BlueprintCallable", "FUNC_BlueprintPure"],
    "blueprintauthorityonly": ["FUNC_BlueprintAuthorityOnly"],
    "blueprintcosmetic": ["FUNC_BlueprintCosmetic"],
    "blueprintimplementableevent": ["FUNC_Event", "FUNC_BlueprintEvent"],
    "blueprintnativeevent": ["FUNC_Event", "FUNC_BlueprintEvent"],
    "server": ["FUNC_Net", "FUNC_NetServer"],
    "client": ["FUNC_Net", "FUNC_NetClient"],
    "netmulticast": ["FUNC_Net", "FUNC_NetMulticast"],
    "reliable": ["FUNC_NetReliable"],
    "unreliable": [],
    "exec": ["FUNC_Exec"],
    "sealedevent": [],
    "callineditor": [],
}

FUNCTION_VALUE_META = {"category": "Category"}

CLASS_SPECIFIERS = {
    "abstract": ["CLASS_Abstract"],
    "transient": ["CLASS_Transient"],
    "nottransient": ["!CLASS_Transient"],
    "nontransient": ["!CLASS_Transient"],
    "defaultconfig": ["CLASS_DefaultConfig"],
    "globaluserconfig": ["CLASS_GlobalUserConfig"],
    "projectuserconfig": ["CLASS_ProjectUserConfig"],
    "perobjectconfig": ["CLASS_PerObjectConfig"],
    "configdonotcheckdefaults": ["CLASS_ConfigDoNotCheckDefaults"],
    "editinlinenew": ["CLASS_EditInlineNew"],
    "noteditinlinenew": ["!CLASS_EditInlineNew"],
    "collapsecategories": ["CLASS_CollapseCategories"],
    "dontcollapsecategories": ["!CLASS_CollapseCategories"],
    "const": ["CLASS_Const"],
    "defaulttoinstanced": ["CLASS_DefaultToInstanced"],
    "hidedropdown": ["CLASS_HideDropDown"],
    "notplaceable": ["CLASS_NotPlaceable"],
    "placeable": ["!CLASS_NotPlaceable"],
    "deprecated": ["CLASS_Deprecated"],
    "minimalapi": ["CLASS_MinimalAPI"],
    "blueprintable": [],
    "notblueprintable": [],
    "blueprinttype": [],
    "notblueprinttype": [],
    "experimental": [],
    "earlyaccesspreview": [],
    "conversionroot": [],
    "advancedclassdisplay": [],
    "customconstructor": [],
    "noexport": [],
    "componentwrapperclass": [],
}

# Class specifiers taking a value (or a list) that only become metadata.
CLASS_VALUE_META = {
    "classgroup": "ClassGroupNames",
    "hidecategories": "HideCategories",
    "showcategories": "ShowCategories",
    "autoexpandcategories": "AutoExpandCategories",
    "autocollapsecategories": "AutoCollapseCategories",
    "hidefunctions": "HideFunctions",
    "dependson": None,
}

STRUCT_SPECIFIERS = {"atomic", "immutable", "blueprinttype", "notblueprinttype", "noexport"}

ENUM_SPECIFIERS = {"blueprinttype", "flags"}

NUMERIC_TYPES = {"int8", "int16", "int32", "int64", "uint8", "uint16", "uint32", "uint64",
                 "float", "double"}

REJECTED_PRIMITIVES = {"int", "unsigned", "signed", "short", "long", "char", "wchar_t",
                       "size_t", "TCHAR"}
