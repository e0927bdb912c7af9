"""What the content generators share: where they write (paths), PNG files (png), drawing with
distance fields (canvas), JSON and material files (files), scene objects (scene, ui) and the
game's Chinese texts (texts). Standard library only.

A generator in tools/<kind>/ reaches it with
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
"""
