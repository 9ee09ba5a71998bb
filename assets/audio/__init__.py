"""The game's sound effects and songs, made from numpy synthesis."""
