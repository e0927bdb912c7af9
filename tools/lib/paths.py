"""Where the generators write. `--out DIR` on any generator's command line writes DIR/data/...
instead of the repository's data/ (the generator check regenerates into a scratch folder this
way); the option is taken out of sys.argv before the generator reads its own arguments."""
import os
import sys

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def _take_out_option(argv):
    for i, arg in enumerate(argv):
        if arg == "--out":
            if i + 1 >= len(argv):
                raise SystemExit("--out needs a folder")
            root = argv[i + 1]
            del argv[i:i + 2]
            return os.path.abspath(root)
        if arg.startswith("--out="):
            del argv[i]
            return os.path.abspath(arg[len("--out="):])
    return REPO


ROOT = _take_out_option(sys.argv)
DATA = os.path.join(ROOT, "data")
RESOURCES = os.path.join(DATA, "Resources")
SCENES = os.path.join(DATA, "Scenes")
# Hand-made files a generator looks at (never writes) stay in the repository.
REPO_RESOURCES = os.path.join(REPO, "data", "Resources")


def written_or_committed(rel):
    """Where to read what an earlier generator writes (Resources/<rel>): in the output when it is
    there, else the repository's, so one generator run alone into a fresh folder reads what a run
    of all of them would have written."""
    out = os.path.join(RESOURCES, rel)
    return out if os.path.exists(out) else os.path.join(REPO_RESOURCES, rel)


def shown(path):
    """A written file's name for the generator's log: relative to the output root."""
    return os.path.relpath(path, ROOT)
