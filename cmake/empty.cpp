// Gives a source to the targets that compile nothing of their own: the module (marvik_app linked
// whole) and the precompiled header of the kit and the screens.
