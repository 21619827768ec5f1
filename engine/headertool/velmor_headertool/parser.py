"""Reads the reflected declarations of one header."""

import re

from .errors import HeaderError
from .lexer import lex_file
from .model import (ClassDecl, DelegateDecl, EnumDecl, FunctionDecl, HeaderDecl, ParamDecl,
                    PropertyDecl, PropType, StructDecl, TypeRef)
from . import specifiers as S

REFLECTION_WORDS = ("UCLASS", "USTRUCT", "UENUM", "UINTERFACE", "UPROPERTY", "UFUNCTION",
                    "GENERATED_BODY", "GENERATED_UCLASS_BODY", "GENERATED_USTRUCT_BODY", "UMETA")

DELEGATE_RE = re.compile(r"^DECLARE_DYNAMIC_(MULTICAST_)?(SPARSE_)?DELEGATE(_RetVal)?(?:_(\w+))?$")
PARAM_COUNTS = {None: 0, "OneParam": 1, "TwoParams": 2, "ThreeParams": 3, "FourParams": 4,
                "FiveParams": 5, "SixParams": 6, "SevenParams": 7, "EightParams": 8,
                "NineParams": 9}

FUNCTION_PREFIX_WORDS = {"virtual", "static", "inline", "FORCEINLINE", "explicit", "FORCENOINLINE"}


class Context:
    """Names declared in the module, which decide how a type name is read."""

    def __init__(self):
        self.enums = {}       # name -> form
        self.structs = set()
        self.delegates = set()
        self.classes = set()


def unquote(text):
    if text.startswith("L\""):
        text = text[1:]
    if len(text) >= 2 and text[0] == '"' and text[-1] == '"':
        body = text[1:-1]
        return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), body)
    return text


class Parser:
    def __init__(self, path, text, include_path, context):
        self.path = path
        self.ctx = context
        self.tokens, includes = lex_file(text, path)
        self.header = HeaderDecl(path, include_path)
        self.header.includes = includes
        self.pos = 0

    # -- token helpers -------------------------------------------------------------------

    def error(self, line, message):
        raise HeaderError(self.path, line, message)

    def peek(self, offset=0):
        i = self.pos + offset
        return self.tokens[i] if i < len(self.tokens) else None

    def next(self):
        tok = self.peek()
        if tok is None:
            last = self.tokens[-1].line if self.tokens else 1
            self.error(last, "unexpected end of file")
        self.pos += 1
        return tok

    def expect(self, text, what=None):
        tok = self.next()
        if tok.text != text:
            self.error(tok.line, "expected '%s'%s, found '%s'" % (text, " " + what if what else "", tok.text))
        return tok

    def expect_id(self, what):
        tok = self.next()
        if tok.kind != "id":
            self.error(tok.line, "expected %s, found '%s'" % (what, tok.text))
        return tok

    def balanced(self, open_text, close_text):
        """Consumes a balanced group starting at the current '(' (or '{'); returns inner tokens."""
        start = self.expect(open_text)
        depth = 1
        inner = []
        while True:
            tok = self.peek()
            if tok is None:
                self.error(start.line, "unbalanced '%s'" % open_text)
            self.pos += 1
            if tok.text == open_text:
                depth += 1
            elif tok.text == close_text:
                depth -= 1
                if depth == 0:
                    return inner
            inner.append(tok)

    # -- specifiers ----------------------------------------------------------------------

    def parse_specifier_list(self, tokens, line):
        """Returns a list of (key, value, line); value is None, a string or a list of such
        tuples (meta=(...) and other parenthesised lists)."""
        items = []
        for group in split_top(tokens, ","):
            if not group:
                continue
            key_tok = group[0]
            if key_tok.kind != "id":
                self.error(key_tok.line, "expected a specifier, found '%s'" % key_tok.text)
            if len(group) == 1:
                items.append((key_tok.text, None, key_tok.line))
                continue
            if group[1].text != "=":
                self.error(group[1].line, "expected '=' or ',' after '%s'" % key_tok.text)
            value = group[2:]
            if not value:
                self.error(key_tok.line, "missing value for '%s'" % key_tok.text)
            if value[0].text == "(":
                if value[-1].text != ")":
                    self.error(value[0].line, "unbalanced '(' in value of '%s'" % key_tok.text)
                items.append((key_tok.text, self.parse_specifier_list(value[1:-1], line), key_tok.line))
            else:
                items.append((key_tok.text, join_value(value), key_tok.line))
        return items

    def meta_from(self, value, line):
        if not isinstance(value, list):
            self.error(line, "meta must be a parenthesised list: meta=(Key=Value, ...)")
        meta = []
        for key, val, _ in value:
            if isinstance(val, list):
                val = ",".join(k if v is None else "%s=%s" % (k, v) for k, v, _ in val)
            meta.append((key, "" if val is None else val))
        return meta

    # -- top level -----------------------------------------------------------------------

    def parse(self):
        depth = 0
        while self.peek() is not None:
            tok = self.peek()
            if tok.text == "{":
                depth += 1
                self.pos += 1
                continue
            if tok.text == "}":
                depth -= 1
                self.pos += 1
                continue
            if tok.kind == "id":
                word = tok.text
                if word in ("UCLASS", "USTRUCT", "UENUM", "UINTERFACE") or DELEGATE_RE.match(word):
                    if depth != 0:
                        self.error(tok.line, "%s must be declared at namespace scope, outside any class or namespace" % word)
                    if word == "UCLASS":
                        self.parse_class()
                    elif word == "USTRUCT":
                        self.parse_struct()
                    elif word == "UENUM":
                        self.parse_enum()
                    elif word == "UINTERFACE":
                        self.error(tok.line, "UINTERFACE is not supported by this engine")
                    else:
                        self.parse_delegate()
                    continue
                if word in ("UPROPERTY", "UFUNCTION", "GENERATED_BODY", "GENERATED_UCLASS_BODY",
                            "GENERATED_USTRUCT_BODY", "UMETA"):
                    self.error(tok.line, "%s outside of a UCLASS or USTRUCT" % word)
            self.pos += 1
        self.check_generated_include()
        return self.header

    def check_generated_include(self):
        if not self.header.items:
            return
        expected = self.header.base_name + ".generated.h"
        includes = self.header.includes
        found = [i for i, (_, inc) in enumerate(includes) if inc.split("/")[-1] == expected]
        first_line = self.header.items[0].line
        if not found:
            self.error(first_line, "missing #include \"%s\" (it must be the last #include)" % expected)
        if found[-1] != len(includes) - 1:
            line = includes[found[-1] + 1][0]
            self.error(line, "#include \"%s\" must be the last #include of the header" % expected)

    # -- UCLASS --------------------------------------------------------------------------

    def parse_class(self):
        macro = self.next()
        specs = self.parse_specifier_list(self.balanced("(", ")"), macro.line)
        kw = self.next()
        if kw.text != "class":
            self.error(kw.line, "UCLASS must be followed by a class declaration, found '%s'" % kw.text)
        name_tok = self.expect_id("a class name")
        if name_tok.text.endswith("_API") and self.peek() and self.peek().kind == "id":
            name_tok = self.expect_id("a class name")
        decl = ClassDecl(name_tok.text, name_tok.line)
        if not re.match(r"^[UA][A-Z0-9_]", decl.name) and decl.name[:1] not in ("U", "A"):
            self.error(name_tok.line, "class '%s' must be named with a U or A prefix" % decl.name)
        self.ctx.classes.add(decl.name)
        self.apply_class_specifiers(decl, specs)
        if self.peek() and self.peek().text == "final":
            self.pos += 1
            decl.is_final = True
        if self.peek() and self.peek().text == ";":
            self.error(name_tok.line, "UCLASS on a forward declaration of '%s'" % decl.name)
        if self.peek() and self.peek().text == ":":
            self.pos += 1
            bases = []
            while True:
                access = self.peek()
                if access.text in ("public", "protected", "private", "virtual"):
                    self.pos += 1
                    if access.text != "public":
                        self.error(access.line, "reflected classes derive publicly from their base")
                base = self.parse_qualified_name()
                bases.append(base)
                if self.peek().text == "<":
                    self.error(self.peek().line, "a reflected class cannot derive from a template")
                if self.peek().text == ",":
                    self.pos += 1
                    continue
                break
            decl.super_name = bases[0]
        else:
            self.error(name_tok.line, "reflected class '%s' needs a reflected base class (UObject at least)" % decl.name)
        if self.peek().text != "{":
            self.error(self.peek().line, "expected '{' after the declaration of '%s'" % decl.name)
        body = self.balanced("{", "}")
        self.parse_class_body(decl, body, default_access="private")
        if decl.body_line is None:
            self.error(decl.line, "class '%s' has no GENERATED_BODY()" % decl.name)
        self.header.items.append(decl)

    def parse_qualified_name(self):
        parts = []
        tok = self.peek()
        if tok.text == "::":
            parts.append("::")
            self.pos += 1
        parts.append(self.expect_id("a type name").text)
        while self.peek() and self.peek().text == "::":
            self.pos += 1
            parts.append("::" + self.expect_id("a name").text)
        return "".join(parts)

    def apply_class_specifiers(self, decl, specs):
        for key, value, line in specs:
            k = key.lower()
            if k == "meta":
                decl.meta.extend(self.meta_from(value, line))
            elif k == "config":
                if value is None or isinstance(value, list):
                    self.error(line, "config needs a name: config=Game")
                decl.config_name = value
                decl.flags.append("CLASS_Config")
            elif k == "within":
                self.error(line, "'Within' is not supported by this engine")
            elif k in S.CLASS_VALUE_META:
                target = S.CLASS_VALUE_META[k]
                if target:
                    if isinstance(value, list):
                        value = " ".join(kk for kk, _, _ in value)
                    decl.meta.append((target, value or ""))
            elif k in S.CLASS_SPECIFIERS:
                decl.flags.extend(S.CLASS_SPECIFIERS[k])
            else:
                self.error(line, "unknown class specifier '%s'" % key)

    # -- class and struct bodies ---------------------------------------------------------

    def parse_class_body(self, decl, body, default_access):
        access = default_access
        i = 0
        n = len(body)
        is_class = isinstance(decl, ClassDecl)
        while i < n:
            tok = body[i]
            if tok.text in ("{", "(", "["):
                i = skip_group(body, i, self)
                continue
            if tok.text in ("public", "protected", "private") and i + 1 < n and body[i + 1].text == ":":
                access = tok.text
                i += 2
                continue
            if tok.kind == "id":
                word = tok.text
                if word in ("UCLASS", "USTRUCT", "UENUM", "UINTERFACE") or DELEGATE_RE.match(word):
                    self.error(tok.line, "%s cannot be declared inside '%s'" % (word, decl.name))
                if word in ("GENERATED_BODY", "GENERATED_UCLASS_BODY", "GENERATED_USTRUCT_BODY"):
                    if i + 2 >= n or body[i + 1].text != "(" or body[i + 2].text != ")":
                        self.error(tok.line, "%s must be written %s()" % (word, word))
                    if decl.body_line is not None:
                        self.error(tok.line, "'%s' has two %s" % (decl.name, word))
                    if is_class and word == "GENERATED_USTRUCT_BODY":
                        self.error(tok.line, "GENERATED_USTRUCT_BODY in a class; use GENERATED_BODY()")
                    if not is_class and word == "GENERATED_UCLASS_BODY":
                        self.error(tok.line, "GENERATED_UCLASS_BODY in a struct; use GENERATED_BODY()")
                    decl.body_line = tok.line
                    if is_class:
                        decl.body_macro = word
                        if word == "GENERATED_UCLASS_BODY":
                            access = "public"
                    i += 3
                    continue
                if word == "UPROPERTY":
                    i = self.parse_property(decl, body, i, access)
                    continue
                if word == "UFUNCTION":
                    if not is_class:
                        self.error(tok.line, "UFUNCTION inside struct '%s'; only classes have reflected functions" % decl.name)
                    i = self.parse_function(decl, body, i, access)
                    continue
                if is_class and i + 1 < n and body[i + 1].text == "(":
                    decl.declared_members.add(word)
            i += 1

    def specifier_group(self, body, i):
        """body[i] is the macro word; returns (specifier tokens, index after ')')."""
        if i + 1 >= len(body) or body[i + 1].text != "(":
            self.error(body[i].line, "%s must be followed by '('" % body[i].text)
        end = skip_group(body, i + 1, self)
        return body[i + 2:end - 1], end

    def parse_property(self, owner, body, i, access):
        macro = body[i]
        spec_tokens, i = self.specifier_group(body, i)
        specs = self.parse_specifier_list(spec_tokens, macro.line)
        # The declaration runs to the next ';' outside brackets.
        start = i
        depth = 0
        while i < len(body):
            t = body[i].text
            if t in ("(", "{", "["):
                depth += 1
            elif t in (")", "}", "]"):
                depth -= 1
            elif t == ";" and depth == 0:
                break
            i += 1
        if i >= len(body):
            self.error(macro.line, "UPROPERTY declaration is not terminated by ';'")
        decl_tokens = body[start:i]
        prop = self.read_property_declaration(decl_tokens, macro.line, owner.name)
        prop.access = access
        self.apply_property_specifiers(prop, specs, owner)
        owner.properties.append(prop)
        return i + 1

    def read_property_declaration(self, tokens, line, owner_name):
        if not tokens:
            self.error(line, "UPROPERTY is not followed by a declaration")
        # Find the end of the declarator: '=', '{', ':' (bit field) or '[' outside angle brackets.
        angle = 0
        end = len(tokens)
        bitfield = None
        for j, t in enumerate(tokens):
            if t.text == "<":
                angle += 1
            elif t.text == ">":
                angle -= 1
            elif angle == 0 and t.text in ("=", "{", "[", ":", ","):
                if t.text == "[":
                    self.error(t.line, "static arrays are not supported in reflected properties; use TArray")
                if t.text == ",":
                    self.error(t.line, "declare one property per UPROPERTY")
                if t.text == ":":
                    bitfield = tokens[j + 1:]
                end = j
                break
        declarator = tokens[:end]
        if len(declarator) < 2 or declarator[-1].kind != "id":
            self.error(tokens[0].line, "cannot read the property declaration '%s'" % " ".join(t.text for t in tokens))
        name_tok = declarator[-1]
        type_tokens = [t for t in declarator[:-1] if t.text != "mutable"]
        for t in type_tokens:
            if t.text == "static":
                self.error(t.line, "static members cannot be reflected properties")
        type_ref = self.parse_type(type_tokens, name_tok.line)
        is_bitfield = False
        if bitfield is not None:
            width = "".join(t.text for t in bitfield[:1])
            if width != "1" or type_ref.name not in ("uint8", "bool", "uint32", "uint16"):
                self.error(name_tok.line, "only one-bit bool fields (uint8 bFoo : 1) can be reflected")
            is_bitfield = True
            prop_type = PropType("bool", "bool")
        else:
            prop_type = self.classify(type_ref, name_tok.line, "property '%s'" % name_tok.text)
        prop = PropertyDecl(name_tok.text, type_ref, prop_type, name_tok.line)
        prop.bitfield = is_bitfield
        if type_ref.ref:
            self.error(name_tok.line, "a reflected property cannot be a reference")
        if type_ref.const and not type_ref.pointers:
            self.error(name_tok.line, "a reflected property cannot be const")
        return prop

    def apply_property_specifiers(self, prop, specs, owner):
        flags = prop.flags
        for key, value, line in specs:
            k = key.lower()
            if k == "meta":
                prop.meta.extend(self.meta_from(value, line))
            elif k == "replicatedusing":
                if not value or isinstance(value, list):
                    self.error(line, "ReplicatedUsing needs a function name: ReplicatedUsing=OnRep_Foo")
                flags.extend(["CPF_Net", "CPF_RepNotify"])
                prop.rep_notify = value
            elif k in S.PROPERTY_VALUE_META:
                if isinstance(value, list) or value is None:
                    self.error(line, "%s needs a value" % key)
                prop.meta.append((S.PROPERTY_VALUE_META[k], value))
            elif k == "exposeonspawn":
                self.error(line, "ExposeOnSpawn is metadata: write meta=(ExposeOnSpawn=\"true\")")
            elif k in S.PROPERTY_SPECIFIERS:
                if value is not None:
                    self.error(line, "specifier '%s' takes no value" % key)
                flags.extend(S.PROPERTY_SPECIFIERS[k])
            else:
                self.error(line, "unknown property specifier '%s'" % key)
        lowered = {k.lower() for k, _, _ in specs}
        edit_words = {"editanywhere", "editdefaultsonly", "editinstanceonly", "visibleanywhere",
                      "visibledefaultsonly", "visibleinstanceonly"}
        if len(lowered & edit_words) > 1:
            self.error(prop.line, "property '%s' has more than one edit specifier" % prop.name)
        if {"blueprintreadwrite", "blueprintreadonly"} <= lowered:
            self.error(prop.line, "property '%s' cannot be both BlueprintReadWrite and BlueprintReadOnly" % prop.name)
        meta_keys = {k.lower(): v for k, v in prop.meta}
        if prop.access == "private" and lowered & {"blueprintreadwrite", "blueprintreadonly"}:
            if "allowprivateaccess" not in meta_keys:
                self.error(prop.line, "BlueprintReadWrite/BlueprintReadOnly should not be used on private member '%s' "
                           "without meta=(AllowPrivateAccess=\"true\")" % prop.name)
        if "exposeonspawn" in meta_keys:
            flags.append("CPF_ExposeOnSpawn")
        if "blueprintassignable" in lowered and prop.type.kind != "value" and prop.type.ref_name not in self.ctx.delegates:
            self.error(prop.line, "BlueprintAssignable is only for multicast delegate properties")
        if prop.rep_notify and isinstance(owner, StructDecl):
            self.error(prop.line, "struct members cannot be replicated on their own")
        if isinstance(owner, StructDecl) and "CPF_Net" in flags:
            self.error(prop.line, "struct members cannot be replicated on their own")
        flags.append({"public": "CPF_NativeAccessSpecifierPublic",
                      "protected": "CPF_NativeAccessSpecifierProtected",
                      "private": "CPF_NativeAccessSpecifierPrivate"}[prop.access])

    # -- UFUNCTION -----------------------------------------------------------------------

    def parse_function(self, decl, body, i, access):
        macro = body[i]
        spec_tokens, i = self.specifier_group(body, i)
        specs = self.parse_specifier_list(spec_tokens, macro.line)
        start = i
        # Up to the parameter list.
        angle = 0
        while i < len(body):
            t = body[i].text
            if t == "<":
                angle += 1
            elif t == ">":
                angle -= 1
            elif t == "(" and angle == 0:
                break
            elif t in (";", "{"):
                self.error(body[i].line, "UFUNCTION is not followed by a function declaration")
            i += 1
        if i >= len(body) or i == start:
            self.error(macro.line, "UFUNCTION is not followed by a function declaration")
        head = body[start:i]
        params_end = skip_group(body, i, self)
        param_tokens = body[i + 1:params_end - 1]
        i = params_end
        # Qualifiers, then ';' or a body.
        is_const = False
        while i < len(body) and body[i].text not in (";", "{"):
            t = body[i].text
            if t == "const":
                is_const = True
            elif t in ("override", "final", "noexcept"):
                pass
            elif t == "=":
                # "= 0" or "= delete"
                pass
            elif t in ("0", "delete", "default"):
                pass
            else:
                self.error(body[i].line, "unexpected '%s' after the parameters of a UFUNCTION" % t)
            i += 1
        if i >= len(body):
            self.error(macro.line, "UFUNCTION declaration is not terminated")
        if body[i].text == "{":
            i = skip_group(body, i, self)
        else:
            i += 1

        name_tok = head[-1]
        if name_tok.kind != "id":
            self.error(name_tok.line, "cannot read the function name")
        fn = FunctionDecl(name_tok.text, name_tok.line)
        fn.access = access
        fn.is_const = is_const
        ret_tokens = []
        for t in head[:-1]:
            if t.text == "virtual":
                fn.is_virtual = True
            elif t.text == "static":
                fn.is_static = True
            elif t.text in FUNCTION_PREFIX_WORDS or t.text.endswith("_API"):
                continue
            else:
                ret_tokens.append(t)
        if not ret_tokens:
            self.error(name_tok.line, "function '%s' has no return type" % fn.name)
        if not (len(ret_tokens) == 1 and ret_tokens[0].text == "void"):
            fn.return_ref = self.parse_type(ret_tokens, name_tok.line)
            if fn.return_ref.ref:
                self.error(name_tok.line, "reflected function '%s' cannot return a reference" % fn.name)
            fn.return_type = self.classify(fn.return_ref, name_tok.line, "the return value of '%s'" % fn.name)
        for group in split_top(param_tokens, ","):
            if not group:
                continue
            if len(group) == 1 and group[0].text == "void":
                continue
            fn.params.append(self.read_param(group, fn.name, name_tok.line))
        self.apply_function_specifiers(fn, specs, decl)
        decl.functions.append(fn)
        return i

    def read_param(self, tokens, fn_name, line):
        meta_ref = False
        if tokens and tokens[0].text == "UPARAM":
            end = 1
            depth = 0
            for j in range(1, len(tokens)):
                if tokens[j].text == "(":
                    depth += 1
                elif tokens[j].text == ")":
                    depth -= 1
                    if depth == 0:
                        end = j + 1
                        break
            specs = self.parse_specifier_list(tokens[2:end - 1], tokens[0].line)
            for key, _, l in specs:
                if key.lower() == "ref":
                    meta_ref = True
                elif key.lower() not in ("displayname", "meta"):
                    self.error(l, "unknown UPARAM specifier '%s'" % key)
            tokens = tokens[end:]
        default = None
        depth = 0
        for j, t in enumerate(tokens):
            if t.text in ("(", "<", "{"):
                depth += 1
            elif t.text in (")", ">", "}"):
                depth -= 1
            elif t.text == "=" and depth == 0:
                default = " ".join(x.text for x in tokens[j + 1:])
                tokens = tokens[:j]
                break
        if len(tokens) < 2 or tokens[-1].kind != "id":
            where = tokens[0].line if tokens else line
            self.error(where, "every parameter of reflected function '%s' needs a name" % fn_name)
        name_tok = tokens[-1]
        type_ref = self.parse_type(tokens[:-1], name_tok.line)
        if type_ref.ref == "&&":
            self.error(name_tok.line, "parameter '%s': rvalue references cannot be reflected" % name_tok.text)
        prop_type = self.classify(type_ref, name_tok.line, "parameter '%s'" % name_tok.text)
        p = ParamDecl(name_tok.text, type_ref, prop_type, name_tok.line)
        p.default = default
        p.flags.append("CPF_Parm")
        if type_ref.ref == "&" and not type_ref.const:
            p.is_out = True
            p.flags.extend(["CPF_OutParm", "CPF_ReferenceParm"])
        elif type_ref.ref == "&":
            p.flags.extend(["CPF_ConstParm", "CPF_ReferenceParm"])
        elif type_ref.const and not type_ref.pointers:
            p.flags.append("CPF_ConstParm")
        if meta_ref and not p.is_out:
            self.error(name_tok.line, "UPARAM(ref) needs a non-const reference parameter")
        return p

    def apply_function_specifiers(self, fn, specs, owner):
        words = set()
        for key, value, line in specs:
            k = key.lower()
            if k == "meta":
                fn.meta.extend(self.meta_from(value, line))
            elif k in S.FUNCTION_VALUE_META:
                if value is None or isinstance(value, list):
                    self.error(line, "%s needs a value" % key)
                fn.meta.append((S.FUNCTION_VALUE_META[k], value))
            elif k == "withvalidation":
                self.error(line, "WithValidation is not supported: remote calls here have no validation function")
            elif k in ("customthunk", "servicerequest", "serviceresponse", "blueprintinternaluseonly"):
                self.error(line, "function specifier '%s' is not supported by this engine" % key)
            elif k in S.FUNCTION_SPECIFIERS:
                if value is not None:
                    self.error(line, "specifier '%s' takes no value" % key)
                words.add(k)
                fn.flags.extend(S.FUNCTION_SPECIFIERS[k])
            else:
                self.error(line, "unknown function specifier '%s'" % key)
        line = fn.line
        net = words & {"server", "client", "netmulticast"}
        if len(net) > 1:
            self.error(line, "function '%s' has more than one of Server, Client, NetMulticast" % fn.name)
        if {"reliable", "unreliable"} <= words:
            self.error(line, "function '%s' cannot be both Reliable and Unreliable" % fn.name)
        if net and not words & {"reliable", "unreliable"}:
            self.error(line, "remote call '%s' needs Reliable or Unreliable" % fn.name)
        if words & {"reliable", "unreliable"} and not net:
            self.error(line, "Reliable/Unreliable on '%s', which is not a Server, Client or NetMulticast function" % fn.name)
        events = words & {"blueprintimplementableevent", "blueprintnativeevent"}
        if len(events) > 1:
            self.error(line, "function '%s' cannot be both BlueprintImplementableEvent and BlueprintNativeEvent" % fn.name)
        if events and net:
            self.error(line, "function '%s' cannot be both an event and a remote call" % fn.name)
        if net:
            fn.kind = "rpc"
            fn.flags.extend(["FUNC_Event", "FUNC_Native"])
            if fn.return_type is not None:
                self.error(line, "remote call '%s' must return void" % fn.name)
            for p in fn.params:
                if p.is_out:
                    self.error(p.line, "remote call '%s' cannot have out parameter '%s'" % (fn.name, p.name))
        elif "blueprintnativeevent" in events:
            fn.kind = "native"
            fn.flags.append("FUNC_Native")
        elif "blueprintimplementableevent" in events:
            fn.kind = "implementable"
        else:
            fn.flags.append("FUNC_Native")
            if not fn.is_virtual:
                fn.flags.append("FUNC_Final")
        if fn.has_stub:
            if fn.is_static:
                self.error(line, "event or remote call '%s' cannot be static" % fn.name)
            if fn.is_virtual:
                self.error(line, "event or remote call '%s' must not be virtual; override %s_Implementation instead"
                           % (fn.name, fn.name) if fn.kind != "implementable" else
                           "BlueprintImplementableEvent '%s' must not be virtual" % fn.name)
        if fn.is_static:
            fn.flags.append("FUNC_Static")
        if fn.is_const:
            fn.flags.append("FUNC_Const")
        fn.flags.append({"public": "FUNC_Public", "protected": "FUNC_Protected", "private": "FUNC_Private"}[fn.access])
        if fn.return_type is not None or any(p.is_out for p in fn.params):
            fn.flags.append("FUNC_HasOutParms")
        if any(p.default is not None for p in fn.params):
            fn.flags.append("FUNC_HasDefaults")
            for p in fn.params:
                if p.default is not None:
                    fn.meta.append(("CPP_Default_" + p.name, p.default))

    # -- USTRUCT -------------------------------------------------------------------------

    def parse_struct(self):
        macro = self.next()
        specs = self.parse_specifier_list(self.balanced("(", ")"), macro.line)
        kw = self.next()
        if kw.text != "struct":
            self.error(kw.line, "USTRUCT must be followed by a struct declaration, found '%s'" % kw.text)
        name_tok = self.expect_id("a struct name")
        if name_tok.text.endswith("_API") and self.peek() and self.peek().kind == "id":
            name_tok = self.expect_id("a struct name")
        decl = StructDecl(name_tok.text, name_tok.line)
        if not decl.name.startswith("F"):
            self.error(name_tok.line, "struct '%s' must be named with an F prefix" % decl.name)
        self.ctx.structs.add(decl.name)
        for key, value, line in specs:
            k = key.lower()
            if k == "meta":
                decl.meta.extend(self.meta_from(value, line))
            elif k in S.STRUCT_SPECIFIERS:
                if k == "noexport":
                    decl.noexport = True
            else:
                self.error(line, "unknown struct specifier '%s'" % key)
        if self.peek().text == ":":
            self.pos += 1
            if self.peek().text in ("public", "protected", "private"):
                self.pos += 1
            decl.super_name = self.parse_qualified_name()
            if self.peek().text == ",":
                self.error(self.peek().line, "a reflected struct can have one base struct only")
        if self.peek().text != "{":
            self.error(self.peek().line, "expected '{' after the declaration of '%s'" % decl.name)
        body = self.balanced("{", "}")
        self.parse_class_body(decl, body, default_access="public")
        if decl.body_line is None and not decl.noexport:
            self.error(decl.line, "struct '%s' has no GENERATED_BODY()" % decl.name)
        self.header.items.append(decl)

    # -- UENUM ---------------------------------------------------------------------------

    def parse_enum(self):
        macro = self.next()
        specs = self.parse_specifier_list(self.balanced("(", ")"), macro.line)
        meta = []
        for key, value, line in specs:
            k = key.lower()
            if k == "meta":
                meta.extend(self.meta_from(value, line))
            elif k not in S.ENUM_SPECIFIERS:
                self.error(line, "unknown enum specifier '%s'" % key)
        tok = self.next()
        if tok.text == "namespace":
            name_tok = self.expect_id("an enum namespace name")
            decl = EnumDecl(name_tok.text, name_tok.line)
            decl.form = "Namespaced"
            self.expect("{")
            self.expect("enum")
            type_tok = self.expect_id("'Type'")
            if type_tok.text != "Type":
                self.error(type_tok.line, "a namespaced enum must be declared as 'enum Type'")
            if self.peek().text == ":":
                self.pos += 1
                decl.underlying = self.expect_id("an underlying type").text
            self.read_enumerators(decl)
            self.expect(";")
            self.expect("}")
        elif tok.text == "enum":
            scoped = self.peek().text in ("class", "struct")
            if scoped:
                self.pos += 1
            name_tok = self.expect_id("an enum name")
            decl = EnumDecl(name_tok.text, name_tok.line)
            decl.form = "EnumClass" if scoped else "Regular"
            if self.peek().text == ":":
                self.pos += 1
                decl.underlying = self.expect_id("an underlying type").text
            if scoped and decl.underlying not in ("uint8", None):
                self.error(name_tok.line, "reflected enum class '%s' must have uint8 as its underlying type" % decl.name)
            self.read_enumerators(decl)
            self.expect(";")
        else:
            self.error(tok.line, "UENUM must be followed by an enum declaration, found '%s'" % tok.text)
        if not decl.name.startswith("E"):
            self.error(decl.line, "enum '%s' must be named with an E prefix" % decl.name)
        decl.meta = meta
        self.ctx.enums[decl.name] = decl.form
        self.header.items.append(decl)

    def read_enumerators(self, decl):
        body = self.balanced("{", "}")
        for group in split_top(body, ","):
            if not group:
                continue
            name_tok = group[0]
            if name_tok.kind != "id":
                self.error(name_tok.line, "expected an enumerator name, found '%s'" % name_tok.text)
            meta = []
            rest = group[1:]
            for j, t in enumerate(rest):
                if t.text == "UMETA":
                    if j + 1 >= len(rest) or rest[j + 1].text != "(" or rest[-1].text != ")":
                        self.error(t.line, "UMETA must be written UMETA(Key=Value, ...)")
                    for key, value, line in self.parse_specifier_list(rest[j + 2:-1], t.line):
                        if isinstance(value, list):
                            self.error(line, "UMETA values must be single values")
                        meta.append((key, "" if value is None else value))
                    break
            decl.enumerators.append((name_tok.text, meta))
        if not decl.enumerators:
            self.error(decl.line, "enum '%s' has no enumerators" % decl.name)

    # -- delegates -----------------------------------------------------------------------

    def parse_delegate(self):
        macro = self.next()
        m = DELEGATE_RE.match(macro.text)
        multicast = bool(m.group(1))
        if m.group(2):
            self.error(macro.line, "sparse delegates are not supported; use DECLARE_DYNAMIC_MULTICAST_DELEGATE")
        if m.group(3):
            self.error(macro.line, "delegates with a return value are not supported")
        suffix = m.group(4)
        if suffix not in PARAM_COUNTS:
            self.error(macro.line, "unknown delegate macro '%s'" % macro.text)
        args = self.balanced("(", ")")
        end_line = self.tokens[self.pos - 1].line
        groups = split_top(args, ",")
        expected = 1 + 2 * PARAM_COUNTS[suffix]
        if len(groups) != expected or any(not g for g in groups):
            self.error(macro.line, "%s takes the delegate name and %d type/name pairs" % (macro.text, PARAM_COUNTS[suffix]))
        if len(groups[0]) != 1 or groups[0][0].kind != "id":
            self.error(macro.line, "expected the delegate type name")
        name = groups[0][0].text
        if not name.startswith("F"):
            self.error(macro.line, "delegate type '%s' must be named with an F prefix" % name)
        decl = DelegateDecl(name, macro.line, end_line, multicast)
        self.ctx.delegates.add(name)
        for k in range(PARAM_COUNTS[suffix]):
            type_tokens = groups[1 + 2 * k]
            name_tokens = groups[2 + 2 * k]
            if len(name_tokens) != 1 or name_tokens[0].kind != "id":
                self.error(type_tokens[0].line, "expected a parameter name after the type in %s" % macro.text)
            p = self.read_param(type_tokens + name_tokens, name, macro.line)
            if p.is_out:
                self.error(p.line, "delegate parameter '%s' cannot be a non-const reference" % p.name)
            decl.params.append(p)
        if self.peek() and self.peek().text == ";":
            self.pos += 1
        self.header.items.append(decl)

    # -- types ---------------------------------------------------------------------------

    def parse_type(self, tokens, line):
        state = {"i": 0}

        def peek():
            return tokens[state["i"]].text if state["i"] < len(tokens) else None

        def take():
            t = tokens[state["i"]]
            state["i"] += 1
            return t

        def parse_one():
            const = False
            while peek() in ("const", "class", "struct", "enum", "volatile", "typename"):
                if take().text == "const":
                    const = True
            if peek() is None:
                self.error(line, "missing type")
            name = ""
            if peek() == "::":
                take()
                name = "::"
            t = take()
            if t.kind != "id":
                self.error(t.line, "expected a type name, found '%s'" % t.text)
            name += t.text
            if t.text in ("unsigned", "signed", "long", "short") and peek() is not None and tokens[state["i"]].kind == "id":
                self.error(t.line, "use the engine's sized integer types (int32, uint8, ...) instead of '%s'" % t.text)
            while peek() == "::":
                take()
                nt = take()
                if nt.kind != "id":
                    self.error(nt.line, "expected a name after '::'")
                name += "::" + nt.text
            args = []
            if peek() == "<":
                take()
                while True:
                    args.append(parse_one())
                    if peek() == ",":
                        take()
                        continue
                    if peek() == ">":
                        take()
                        break
                    self.error(line, "cannot read the template arguments of '%s'" % name)
            while peek() == "const":
                take()
                const = True
            pointers = 0
            while peek() == "*":
                take()
                pointers += 1
                while peek() == "const":
                    take()
            ref = ""
            if peek() in ("&", "&&"):
                ref = take().text
                if peek() == "&":
                    take()
                    ref = "&&"
            return TypeRef(name, args, const, pointers, ref)

        if not tokens:
            self.error(line, "missing type")
        result = parse_one()
        if state["i"] != len(tokens):
            t = tokens[state["i"]]
            self.error(t.line, "cannot read the type '%s'" % " ".join(x.text for x in tokens))
        return result

    def classify(self, t, line, what, in_container=False):
        name = t.plain_name
        value = t.value_spelling()
        if t.pointers > 1:
            self.error(line, "%s: pointers to pointers cannot be reflected" % what)
        if t.pointers == 1:
            if t.args:
                self.error(line, "%s: pointer to a template type cannot be reflected" % what)
            if name == "UClass":
                return PropType("class", value, "UObject")
            if not re.match(r"^[UA][A-Z]", name):
                self.error(line, "%s: '%s' is not a pointer to a UObject class" % (what, t.spell()))
            return PropType("object", value, name)
        if name == "void":
            self.error(line, "%s: void is not a type for a value" % what)
        if name == "bool":
            return PropType("bool", "bool")
        if name in S.NUMERIC_TYPES:
            return PropType("numeric", name)
        if name in S.REJECTED_PRIMITIVES:
            self.error(line, "%s: use the engine's sized types (int32, uint8, ...) instead of '%s'" % (what, name))
        if name in ("FName", "FString", "FText"):
            return PropType({"FName": "name", "FString": "str", "FText": "text"}[name], name)
        if t.args or name in ("TArray", "TMap", "TSet", "TSubclassOf", "TWeakObjectPtr", "TEnumAsByte"):
            if name == "TSubclassOf" or name == "TWeakObjectPtr":
                if len(t.args) != 1 or t.args[0].pointers or t.args[0].args:
                    self.error(line, "%s: %s takes one class name" % (what, name))
                cls = t.args[0].plain_name
                if not re.match(r"^[UA][A-Z]", cls):
                    self.error(line, "%s: '%s' is not a UObject class" % (what, cls))
                return PropType("class" if name == "TSubclassOf" else "weak", value, cls)
            if name == "TEnumAsByte":
                if len(t.args) != 1 or t.args[0].pointers or t.args[0].args:
                    self.error(line, "%s: TEnumAsByte takes one enum type" % what)
                enum_name = t.args[0].plain_name
                if enum_name.endswith("::Type"):
                    enum_name = enum_name[:-len("::Type")]
                if not enum_name.startswith("E"):
                    self.error(line, "%s: '%s' is not an enum" % (what, enum_name))
                if self.ctx.enums.get(enum_name) == "EnumClass":
                    self.error(line, "%s: enum class '%s' is used directly, not through TEnumAsByte" % (what, enum_name))
                return PropType("bytenum", value, enum_name)
            if name in ("TArray", "TSet", "TMap"):
                if in_container:
                    self.error(line, "%s: containers of containers cannot be reflected" % what)
                count = 2 if name == "TMap" else 1
                if len(t.args) != count:
                    self.error(line, "%s: %s takes %d type argument%s" % (what, name, count, "s" if count > 1 else ""))
                inner = [self.classify(a, line, what, in_container=True) for a in t.args]
                if name in ("TSet", "TMap") and inner[0].kind in ("text", "bool"):
                    self.error(line, "%s: %s keys cannot be %s" % (what, name, inner[0].cpp))
                return PropType({"TArray": "array", "TSet": "set", "TMap": "map"}[name], value, None, inner)
            self.error(line, "%s: type '%s' is not supported by reflection" % (what, t.spell()))
        if name.startswith("E") and len(name) > 1 and name[1].isupper():
            if name.endswith("::Type"):
                self.error(line, "%s: namespaced enum '%s' must be held in TEnumAsByte" % (what, name))
            form = self.ctx.enums.get(name)
            if form in ("Regular", "Namespaced"):
                self.error(line, "%s: unscoped enum '%s' must be held in TEnumAsByte<%s>" % (what, name, name))
            return PropType("enum", value, name)
        if name.startswith("F") and len(name) > 1 and name[1].isupper() and "::" not in name:
            return PropType("value", value, name)
        self.error(line, "%s: type '%s' is not supported by reflection" % (what, t.spell()))


def join_value(tokens):
    if len(tokens) == 1 and tokens[0].kind == "str":
        return unquote(tokens[0].text)
    parts = []
    for t in tokens:
        parts.append(unquote(t.text) if t.kind == "str" else t.text)
    return "".join(parts)


def split_top(tokens, sep):
    """Splits at sep outside (), {}, [] and <>."""
    groups = [[]]
    depth = 0
    for t in tokens:
        if t.text in ("(", "{", "[", "<"):
            depth += 1
        elif t.text in (")", "}", "]", ">"):
            depth -= 1
        if t.text == sep and depth == 0:
            groups.append([])
        else:
            groups[-1].append(t)
    if groups == [[]]:
        return []
    return groups


def skip_group(tokens, i, parser):
    """tokens[i] opens a group; returns the index after its closing token."""
    pairs = {"(": ")", "{": "}", "[": "]"}
    open_text = tokens[i].text
    close_text = pairs[open_text]
    depth = 0
    j = i
    while j < len(tokens):
        if tokens[j].text == open_text:
            depth += 1
        elif tokens[j].text == close_text:
            depth -= 1
            if depth == 0:
                return j + 1
        j += 1
    parser.error(tokens[i].line, "unbalanced '%s'" % open_text)


def parse_header(path, text, include_path, context):
    return Parser(path, text, include_path, context).parse()
