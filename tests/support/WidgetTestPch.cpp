// The one source of the target that builds the widget tests' precompiled
// headers; it has no code of its own.
