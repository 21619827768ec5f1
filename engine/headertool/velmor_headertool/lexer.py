"""Comment stripping, preprocessor handling and tokenizing of C++ headers.

Only what reflection needs: the text is reduced to tokens with line numbers. Preprocessor
directives are dropped, except that `#if WITH_EDITOR`, `#if WITH_EDITORONLY_DATA` and `#if 0`
blocks are skipped (both switches are off in this engine) and `#include` lines are recorded.
"""

import re

from .errors import HeaderError


class Token:
    __slots__ = ("kind", "text", "line")

    def __init__(self, kind, text, line):
        self.kind = kind  # 'id', 'num', 'str', 'chr', 'punct'
        self.text = text
        self.line = line

    def __repr__(self):
        return "Token(%s, %r, %d)" % (self.kind, self.text, self.line)


SKIPPED_CONDITIONS = {"WITH_EDITOR", "WITH_EDITORONLY_DATA", "0"}


def strip_comments(text, path):
    """Replaces comments with spaces, keeping newlines and string literals intact."""
    out = []
    i = 0
    n = len(text)
    line = 1
    while i < n:
        c = text[i]
        if c == "/" and i + 1 < n and text[i + 1] == "/":
            while i < n and text[i] != "\n":
                i += 1
            continue
        if c == "/" and i + 1 < n and text[i + 1] == "*":
            start_line = line
            i += 2
            while i < n and not (text[i] == "*" and i + 1 < n and text[i + 1] == "/"):
                if text[i] == "\n":
                    out.append("\n")
                    line += 1
                i += 1
            if i >= n:
                raise HeaderError(path, start_line, "unterminated comment")
            i += 2
            out.append(" ")
            continue
        if c == '"' or c == "'":
            # Raw strings are not used in reflected headers; plain literals only.
            j = i + 1
            while j < n and text[j] != c:
                if text[j] == "\\":
                    j += 1
                if j < n and text[j] == "\n":
                    raise HeaderError(path, line, "unterminated literal")
                j += 1
            if j >= n:
                raise HeaderError(path, line, "unterminated literal")
            out.append(text[i:j + 1])
            i = j + 1
            continue
        if c == "\n":
            line += 1
        out.append(c)
        i += 1
    return "".join(out)


REFLECTION_RE = re.compile(r"\b(UCLASS|USTRUCT|UENUM|UPROPERTY|UFUNCTION|GENERATED_BODY|GENERATED_UCLASS_BODY|"
                           r"GENERATED_USTRUCT_BODY|DECLARE_DYNAMIC_\w*)\s*\(")


def apply_preprocessor(text, path):
    """Blanks directive lines and skipped conditional blocks. Returns (text, includes) where
    includes is a list of (line, included path).

    Reflected declarations may not sit inside other #if blocks: the generated code would refer
    to members that a build configuration leaves out. #ifdef/#ifndef (include guards) are fine.
    """
    lines = text.split("\n")
    out = []
    includes = []
    # Stack of [skipped, condition] entries; condition is the text of a plain #if, else None.
    stack = []
    i = 0
    while i < len(lines):
        raw = lines[i]
        stripped = raw.strip()
        if stripped.startswith("#"):
            # Join continuation lines.
            directive = stripped
            count = 1
            while directive.endswith("\\") and i + count - 1 < len(lines) - 1:
                directive = directive[:-1] + " " + lines[i + count].strip()
                count += 1
            body = directive[1:].strip()
            word = re.match(r"[A-Za-z_]*", body).group(0)
            rest = body[len(word):].strip()
            parent_skipped = any(entry[0] for entry in stack)
            if word in ("if", "ifdef", "ifndef"):
                skip = word == "if" and rest in SKIPPED_CONDITIONS
                stack.append([skip, rest if word == "if" and not skip else None])
            elif word == "elif":
                if not stack:
                    raise HeaderError(path, i + 1, "#elif without #if")
                skip = rest in SKIPPED_CONDITIONS
                stack[-1] = [skip, None if skip else rest]
            elif word == "else":
                if not stack:
                    raise HeaderError(path, i + 1, "#else without #if")
                stack[-1] = [not stack[-1][0], stack[-1][1]]
            elif word == "endif":
                if not stack:
                    raise HeaderError(path, i + 1, "#endif without #if")
                stack.pop()
            elif word == "include" and not parent_skipped:
                m = re.match(r'["<]([^">]+)[">]', rest)
                if m:
                    includes.append((i + 1, m.group(1)))
            for _ in range(count):
                out.append("")
            i += count
            continue
        skipped = any(entry[0] for entry in stack)
        if not skipped:
            conditions = [entry[1] for entry in stack if entry[1]]
            if conditions and REFLECTION_RE.search(raw):
                raise HeaderError(path, i + 1, "reflected declarations cannot be inside '#if %s' (only WITH_EDITOR and "
                                  "WITH_EDITORONLY_DATA blocks, which this engine leaves out)" % conditions[-1])
        out.append("" if skipped else raw)
        i += 1
    if stack:
        raise HeaderError(path, len(lines), "unterminated #if block")
    return "\n".join(out), includes


_TOKEN_RE = re.compile(
    r"""
    (?P<ws>[ \t\r\f\v]+)
  | (?P<nl>\n)
  | (?P<id>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<num>(?:0[xX][0-9A-Fa-f']+|[0-9][0-9']*\.?[0-9]*(?:[eE][+-]?[0-9]+)?|\.[0-9]+(?:[eE][+-]?[0-9]+)?)[uUlLfF]*)
  | (?P<str>L?"(?:[^"\\\n]|\\.)*")
  | (?P<chr>L?'(?:[^'\\\n]|\\.)*')
  | (?P<punct>::|->|\.\.\.|&&|\|\||==|!=|<=|>=|\+=|-=|\*=|/=|[{}()\[\];:,.<>=*&~!+\-/%^|?#])
    """,
    re.VERBOSE,
)


def tokenize(text, path):
    tokens = []
    line = 1
    pos = 0
    n = len(text)
    while pos < n:
        m = _TOKEN_RE.match(text, pos)
        if not m:
            raise HeaderError(path, line, "unexpected character %r" % text[pos])
        kind = m.lastgroup
        value = m.group(kind)
        if kind == "nl":
            line += 1
        elif kind != "ws":
            tokens.append(Token(kind, value, line))
        pos = m.end()
    return tokens


def lex_file(text, path):
    """Returns (tokens, includes)."""
    text = strip_comments(text, path)
    text, includes = apply_preprocessor(text, path)
    return tokenize(text, path), includes
