"""The Velmor header tool: reads reflection macros from C++ headers and writes registration code."""
