"""The deck workbench: a page to edit, check and run a deck, served on this machine."""
