"""Generators of the Orvandel data set."""
