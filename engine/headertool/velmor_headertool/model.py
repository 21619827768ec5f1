"""What the parser reads out of a header: reflected types and their members."""


class TypeRef:
    """A C++ type as spelled in a declaration."""

    def __init__(self, name, args=None, const=False, pointers=0, ref=""):
        self.name = name          # qualified name as written: "int32", "::FOnSplitStack", "EFoo::Type"
        self.args = args or []    # template arguments (TypeRef)
        self.const = const        # const on the base type (pointee for pointers)
        self.pointers = pointers
        self.ref = ref            # "", "&" or "&&"

    def spell(self):
        """The type exactly as declared (const and reference kept)."""
        s = ("const " if self.const else "") + self.base_spelling()
        return s + "*" * self.pointers + self.ref

    def value_spelling(self):
        """The type of a by-value copy: no reference, no top-level const."""
        s = ("const " if self.const and self.pointers else "") + self.base_spelling()
        return s + "*" * self.pointers

    def base_spelling(self):
        name = self.name
        if self.args:
            inner = ", ".join(a.spell() for a in self.args)
            # "< ::X" avoids the "<:" digraph.
            if inner.startswith(":"):
                inner = " " + inner
            name += "<" + inner + ">"
        return name

    @property
    def plain_name(self):
        return self.name[2:] if self.name.startswith("::") else self.name

    def __repr__(self):
        return "TypeRef(%s)" % self.spell()


class PropType:
    """A reflected property type.

    kind is one of: bool, numeric, name, str, text, object, class, weak, bytenum, enum,
    array, map, set, value (a struct or delegate type that the compiler resolves).
    """

    def __init__(self, kind, cpp, ref_name=None, inner=None):
        self.kind = kind
        self.cpp = cpp            # value spelling of the C++ type
        self.ref_name = ref_name  # class, enum or struct name the type refers to
        self.inner = inner or []  # element types of containers

    def __repr__(self):
        return "PropType(%s, %s)" % (self.kind, self.cpp)


class PropertyDecl:
    def __init__(self, name, type_ref, prop_type, line):
        self.name = name
        self.type_ref = type_ref
        self.type = prop_type
        self.line = line
        self.flags = []           # CPF_* names
        self.rep_notify = None
        self.meta = []            # (key, value)
        self.access = "public"
        self.bitfield = False


class ParamDecl:
    def __init__(self, name, type_ref, prop_type, line):
        self.name = name
        self.type_ref = type_ref
        self.type = prop_type
        self.line = line
        self.flags = []
        self.default = None
        self.is_out = False


class FunctionDecl:
    def __init__(self, name, line):
        self.name = name
        self.line = line
        self.params = []
        self.return_ref = None    # TypeRef or None for void
        self.return_type = None   # PropType or None
        self.flags = []
        self.meta = []
        self.access = "public"
        self.is_static = False
        self.is_const = False
        self.is_virtual = False
        self.kind = "normal"      # normal, implementable, native, rpc

    @property
    def has_stub(self):
        """Events and remote calls: the tool writes their body, which goes through ProcessEvent."""
        return self.kind in ("implementable", "native", "rpc")

    @property
    def has_implementation(self):
        """Native events and remote calls are carried out by a virtual _Implementation."""
        return self.kind in ("native", "rpc")


class ClassDecl:
    def __init__(self, name, line):
        self.name = name
        self.line = line
        self.super_name = None
        self.flags = []           # CLASS_* names
        self.config_name = None
        self.meta = []
        self.properties = []
        self.functions = []
        self.body_line = None
        self.body_macro = None
        self.declared_members = set()  # identifiers followed by "(" at class scope
        self.is_final = False

    kind = "class"


class StructDecl:
    def __init__(self, name, line):
        self.name = name
        self.line = line
        self.super_name = None
        self.meta = []
        self.flags = []
        self.properties = []
        self.body_line = None
        self.noexport = False

    kind = "struct"


class EnumDecl:
    def __init__(self, name, line):
        self.name = name
        self.line = line
        self.form = "EnumClass"   # EnumClass, Regular, Namespaced
        self.underlying = None
        self.enumerators = []     # (name, meta)
        self.meta = []

    kind = "enum"

    def cpp_type(self):
        return self.name + "::Type" if self.form == "Namespaced" else self.name

    def cpp_enumerator(self, enumerator):
        if self.form == "Regular":
            return enumerator
        return self.name + "::" + enumerator

    def registered_name(self, enumerator):
        return enumerator if self.form == "Regular" else self.name + "::" + enumerator


class DelegateDecl:
    def __init__(self, name, line, end_line, multicast):
        self.name = name
        self.line = line
        self.end_line = end_line
        self.multicast = multicast
        self.params = []

    kind = "delegate"

    @property
    def signature_name(self):
        base = self.name[1:] if self.name.startswith("F") else self.name
        return base + "__DelegateSignature"


class HeaderDecl:
    def __init__(self, path, include_path):
        self.path = path
        self.include_path = include_path
        self.items = []           # ClassDecl, StructDecl, EnumDecl, DelegateDecl in order
        self.includes = []

    @property
    def base_name(self):
        import os
        return os.path.splitext(os.path.basename(self.path))[0]

    @property
    def only_noexport(self):
        return all(getattr(i, "noexport", False) for i in self.items)
