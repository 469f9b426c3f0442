// The module is marvik_app linked whole; this file only gives the target a source.
