// Included (without include guard) before the Qt and library headers of a public header, with
// ForeignMacrosOn.h after them: X11 and the C library define object-like macros whose names are
// identifiers in those headers (X11's Status, None, True, False, Bool, KeyPress...). They are set
// aside here and put back afterwards, so a program may include X11 first.
#pragma push_macro("Always")
#pragma push_macro("B0")
#pragma push_macro("Below")
#pragma push_macro("Bool")
#pragma push_macro("Complex")
#pragma push_macro("CursorShape")
#pragma push_macro("Expose")
#pragma push_macro("False")
#pragma push_macro("FocusIn")
#pragma push_macro("FocusOut")
#pragma push_macro("FontChange")
#pragma push_macro("KeyPress")
#pragma push_macro("KeyRelease")
#pragma push_macro("None")
#pragma push_macro("Status")
#pragma push_macro("True")
#pragma push_macro("Unsorted")
#undef Always
#undef B0
#undef Below
#undef Bool
#undef Complex
#undef CursorShape
#undef Expose
#undef False
#undef FocusIn
#undef FocusOut
#undef FontChange
#undef KeyPress
#undef KeyRelease
#undef None
#undef Status
#undef True
#undef Unsorted
