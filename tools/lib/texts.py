"""The game's fixed captions in Chinese, by their English text."""
ZH = {}
