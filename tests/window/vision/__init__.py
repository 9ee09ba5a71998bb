"""Seeing and driving the real game for the play tests: screenshots, the field's geometry,
eggs and chicks, the panel's texts, the gun's aim."""
