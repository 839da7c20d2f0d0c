#!/usr/bin/env python3
"""The names the guides give a reader exist in the tree as written: every repository path
(`picker/picker.cpp`, `tests/workshop/`, a path in a code block), every file named alone
(`options.cpp`), every code name in backticks (`DialogRun`, `host::LauncherMain`,
`GFX_FN_BOX`, `glyf_picker`, `kCommands`), every test name (`Layers.IncludeOnlyDownwards`)
and every relative link; CONTRIBUTING's map names every folder of the tree, and its table
of the layers is cmake/check_layers.cmake's. A name counts as existing when a source file
of the tree (the guides themselves left out) has it as a word; a test name when a test file
defines it or the build's ctest lists it.

    names_test.py SOURCE_DIR [BUILD_DIR [CTEST]]

Words in capitals (NAME, FILE, test_FOLDER) and "..." are placeholders; a path with NAME in
it stands for any name there. Lower-case words alone (`list`, `name`) and key names (`Enter`)
are not checked: they are the reader's words, not the code's."""
import bisect
import fnmatch
import os
import re
import subprocess
import sys

PAGES = ["CONTRIBUTING.md", "README.md", "docs/toolkit.md", "docs/developers.md",
         "docs/mouse.md", "docs/performance.md", "docs/command-line.md"]
SOURCE_SUFFIXES = (".h", ".cpp", ".c", ".mjs", ".js", ".html", ".css", ".cmake", ".txt", ".in",
                   ".sh", ".py", ".1", ".7", ".json", ".manifest", ".dox", ".completion")
SKIPPED_FOLDERS = {".git", "node_modules"}

source_dir = os.path.abspath(sys.argv[1])
build_dir = sys.argv[2] if len(sys.argv) > 2 else None
ctest = sys.argv[3] if len(sys.argv) > 3 else "ctest"


def tree_files():
    for folder, subfolders, files in os.walk(source_dir):
        subfolders[:] = sorted(d for d in subfolders
                               if d not in SKIPPED_FOLDERS and not d.startswith("build"))
        for name in files:
            yield os.path.relpath(os.path.join(folder, name), source_dir)


files = sorted(tree_files())
file_names = {os.path.basename(f) for f in files}
folders = {os.path.dirname(f) for f in files}
folders |= {"/".join(f.split("/")[:i]) for f in folders for i in range(1, f.count("/") + 1)}
top_entries = {f.split("/")[0] for f in files}

words = set()
test_names = set()
generated = []
for f in files:
    if f in PAGES or not (f.endswith(SOURCE_SUFFIXES) or "." not in os.path.basename(f)):
        continue
    try:
        text = open(os.path.join(source_dir, f), encoding="utf-8", errors="replace").read()
    except OSError:
        continue
    words.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", text))
    for suite, name in re.findall(r"\bTEST(?:_F|_P)?\(\s*(\w+),\s*(\w+)\)", text):
        test_names.add(suite + "." + name)
    test_names.update(re.findall(r"add_test\(NAME ([\w.-]+)", text))
    # Names made in a loop (NAME ManPage.launcher-${check}): the suite, the fixed start, and
    # words of the same file for the rest.
    for suite, start in re.findall(r"add_test\(NAME (\w+)\.([\w-]*)\$\{", text):
        generated.append((suite, start, set(re.findall(r"[\w]+", text))))
# A file's stem names it (the fuzz target fuzz_bitmap), and each folder of tests/ with
# sources is the test program test_FOLDER (tests/CMakeLists.txt).
words.update(os.path.splitext(os.path.basename(f))[0] for f in files)
words.update("test_" + f.split("/")[1] for f in files
             if f.startswith("tests/") and f.endswith(".cpp") and f.count("/") == 2)
# list --json's fields of the bytes as stored, made as the text's field and "_bytes".
words.update(["program_bytes", "text89_bytes"])
if build_dir:
    listed = subprocess.run([ctest, "--test-dir", build_dir, "-N"], capture_output=True,
                            text=True).stdout
    test_names.update(re.findall(r"Test +#\d+: (\S+)", listed))

# Folders outside the tree that the guides name as such: the one beside the clone whose real
# icon files the tests read.
OUTSIDE_FOLDERS = {"shared"}
PLACEHOLDER = re.compile(r"\.\.\.|\bNAME|NAME\b|[A-Z]{3,}[a-z]|[a-z]_[A-Z]{3,}\b|<")


def path_exists(path):
    """A repository path as written: a file, a folder (with or without its slash), or a
    pattern of either."""
    path = path.rstrip("/")
    if "NAME" in path or "*" in path:
        pattern = path.replace("NAME", "*")
        return any(fnmatch.fnmatch(f, pattern) for f in files) or any(
            fnmatch.fnmatch(d, pattern) for d in folders)
    return path in files or path in folders or os.path.exists(os.path.join(source_dir, path))


PATH = re.compile(r"(?<![\w/.~$@-])((?:[A-Za-z0-9_.-]+/)+[A-Za-z0-9_.*-]*)")
LONE_FILE = re.compile(r"^[\w-]+\.(?:h|cpp|mjs|js|cmake|sh|py|txt|md)$")
TEST_NAME = re.compile(r"^([A-Z][A-Za-z0-9]*[a-z][A-Za-z0-9]*)\.([A-Za-z][\w-]*[a-z][\w-]*)$")
LEADING_NAME = re.compile(r"^[A-Za-z_]\w*(?:::[A-Za-z_]\w*)*")


def code_name(name):
    """Whether a name is the code's rather than the reader's: it has a capital after a small
    letter, an inner underscore, a namespace, or is a constant's kName."""
    return ("::" in name or re.search(r"[a-z][A-Z]", name) or re.search(r"\w_\w", name)
            or re.match(r"^k[A-Z]", name)) and not name.startswith("_")


def check_path(path, faults, where):
    if path.split("/")[0] in top_entries and not path.startswith("build") and \
            not path_exists(path):
        faults.append(f"{where}: no {path} in the tree")


def check_span(span, faults, where):
    for token in span.split():
        for path in PATH.findall(token):
            check_path(path, faults, where)
    if " " not in span and LONE_FILE.match(span) and span not in file_names:
        faults.append(f"{where}: no file {span} in the tree")
    test = TEST_NAME.match(span)
    if test and not LONE_FILE.match(span) and span not in file_names:
        suite, name = test.groups()
        made = any(suite == s and name.startswith(start) and
                   all(piece in file_words for piece in name[len(start):].split("-") if piece)
                   for s, start, file_words in generated)
        if span not in test_names and not made:
            faults.append(f"{where}: no test {span}")
        return
    lead = LEADING_NAME.match(span)
    if not lead or PLACEHOLDER.search(span.split("(")[0]):
        return
    rest = span[lead.end():]
    # A name alone, called, given a value or a braced argument; not a phrase that starts
    # with one, nor a word of a package or a file (glyfkeep-dev, apps.manifest).
    if rest and not re.match(r"^(?:\(|\{|\s*=|/|@)", rest):
        return
    name = lead.group(0)
    if not code_name(name):
        return
    missing = [part for part in name.split("::") if part and part not in words]
    if missing:
        faults.append(f"{where}: no {' or '.join(missing)} in the source (`{span}`)")


faults = []
for page in PAGES:
    path = os.path.join(source_dir, page)
    if not os.path.exists(path):
        faults.append(f"{page}: the page is gone")
        continue
    # Code blocks (fenced, or indented by four spaces) show their paths only: their other
    # names are an example's own. The prose between them is read whole, since a span in
    # backticks may run over a line's end.
    prose, starts, in_fence = "", [], False
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        if line.lstrip().startswith("```"):
            in_fence = not in_fence
            line = "\n"
        elif in_fence or line.startswith("    "):
            for path_token in PATH.findall(line):
                check_path(path_token, faults, f"{page}:{number}")
            line = "\n"
        starts.append(len(prose))
        prose += line

    def where(offset):
        return f"{page}:{bisect.bisect_right(starts, offset)}"

    for span in re.finditer(r"`([^`]+)`", prose):
        check_span(" ".join(span.group(1).split()), faults, where(span.start()))
    outside = re.sub(r"`[^`]*`", lambda m: " " * len(m.group(0)), prose)
    outside = re.sub(r"\]\([^)]*\)", lambda m: " " * len(m.group(0)), outside)
    for token in PATH.finditer(outside):
        check_path(token.group(1), faults, where(token.start()))
    for token in re.finditer(r"(?<![\w./-])[A-Za-z_]\w*(?:::\w+)*", outside):
        name = token.group(0)
        if code_name(name) and not PLACEHOLDER.search(name):
            missing = [part for part in name.split("::") if part and part not in words]
            if missing:
                faults.append(f"{where(token.start())}: no {' or '.join(missing)} in the source")
    # A table's row of a folder names its headers alone (`| `ui/` | windows (`window.h`)`):
    # each is that folder's.
    for row in re.finditer(r"^\| `([a-z_]+)/` \|(.*)$", prose, re.M):
        for header in re.findall(r"`([\w-]+\.h)`", row.group(2)):
            if f"{row.group(1)}/{header}" not in files:
                faults.append(f"{where(row.start())}: no {header} in {row.group(1)}/")
    # A name given with its file, "`DialogRun` (`dialog/dialog.h`)": the file has it.
    for said in re.finditer(r"`([A-Za-z_][\w:]*)(?:\([^`]*\))?`,?\s+\(`([a-z_]+/[\w/.]+)`", prose):
        name, file = said.group(1).split("::")[-1], said.group(2)
        if code_name(said.group(1)) and file in files:
            text = open(os.path.join(source_dir, file), encoding="utf-8", errors="replace").read()
            if not re.search(r"\b" + re.escape(name) + r"\b", text):
                faults.append(f"{where(said.start())}: {file} has no {name}")
    for link in re.finditer(r"\]\(([^)#\s]+)", prose):
        target = link.group(1)
        if "://" in target or target.startswith("mailto:"):
            continue
        linked = os.path.normpath(os.path.join(os.path.dirname(page), target))
        if not os.path.exists(os.path.join(source_dir, linked)):
            faults.append(f"{where(link.start())}: the link to {target} leads nowhere")

# CONTRIBUTING's map of the layout: the folders it names are there, and it names each folder
# of the tree (a folder named alone in backticks, `picker/`, is the tree's too).
MAP_LINE = re.compile(r"^ ((?:[a-z_]+/(?:, )?)+)\s")
guide = open(os.path.join(source_dir, "CONTRIBUTING.md"), encoding="utf-8").read()
layout = re.search(r"## Layout and layers\n+```\n(.*?)```", guide, re.S)
mapped = set()
if not layout:
    faults.append("CONTRIBUTING.md: no map under \"Layout and layers\"")
else:
    for line in layout.group(1).splitlines():
        named = MAP_LINE.match(line)
        for folder in re.findall(r"[a-z_]+/", named.group(1)) if named else []:
            mapped.add(folder.split("/")[0])
            if folder.rstrip("/") not in folders:
                faults.append(f"CONTRIBUTING.md: the map names {folder}, which the tree has not")
    for folder in sorted(top_entries & folders - mapped):
        if not folder.startswith("."):
            faults.append(f"CONTRIBUTING.md: the map leaves out {folder}/")

# CONTRIBUTING's layer table in words is cmake/check_layers.cmake's lists: "the above and
# `x`" the row before and x, "`a` to `b`" the rows from a to b, "everything but `x`" every
# source folder but x (and the examples); what follows a colon, "never", "as" or "of" says
# why. A single header a folder may include of one it may not is named in its row.
def table_rows(text):
    rows = re.findall(r"^\| `([a-z_]+)` \| ([^|]+) \|", text, re.M)
    order = [folder for folder, _ in rows]
    allowed = {}
    for number, (folder, words_of_row) in enumerate(rows):
        said = re.split(r":|;|, never|, as |, of ", re.sub(r"\([^)]*\)", "", words_of_row))[0]
        named = re.findall(r"`([a-z_]+)`", said)
        if said.startswith("everything"):
            folders_said = {f for f in order if f != "examples"} - set(named)
        elif said.startswith("the above"):
            folders_said = allowed[order[number - 1]][0] | set(named)
        else:
            folders_said = set(named)
            for first, last in re.findall(r"`([a-z_]+)` to `([a-z_]+)`", said):
                folders_said |= set(order[order.index(first):order.index(last) + 1])
        allowed[folder] = (folders_said, words_of_row)
    return allowed


checks = open(os.path.join(source_dir, "cmake/check_layers.cmake"), encoding="utf-8").read()
checked = {name: set(value.split()) for name, value in
           re.findall(r"^set\(allowed_([a-z_]+) ([^)]*)\)", checks, re.M)}
layers_checked = re.search(r"^foreach\(layer ([^)]*)\)", checks, re.M)
start = guide.find("| Folder | may include |")
table = table_rows(guide[start:guide.find("\n\n", start)]) if start >= 0 else {}
if not table or not layers_checked:
    faults.append("CONTRIBUTING.md or cmake/check_layers.cmake: no table of the layers")
else:
    for folder in sorted(set(table) ^ set(layers_checked.group(1).split())):
        faults.append(f"the layer {folder} is in one of CONTRIBUTING.md's table and "
                      "cmake/check_layers.cmake, not in both")
    for folder, (folders_said, words_of_row) in sorted(table.items()):
        if folder in checked and folders_said != checked[folder]:
            faults.append(f"CONTRIBUTING.md: {folder} may include {sorted(folders_said)} by its "
                          f"table, {sorted(checked[folder])} by cmake/check_layers.cmake")
        for header in checked.get("headers_" + folder, set()):
            if f"`{header}`" not in words_of_row:
                faults.append(f"CONTRIBUTING.md: the row of {folder} leaves out {header}")

for page in PAGES:
    text = open(os.path.join(source_dir, page), encoding="utf-8").read()
    for folder in sorted(set(re.findall(r"`([a-z_]+)/`", text)) - folders - OUTSIDE_FOLDERS):
        faults.append(f"{page}: no folder {folder}/ in the tree")

for fault in faults:
    print(fault)
print(f"{len(faults)} names of the guides not as the tree has them" if faults else
      "every name the guides give is in the tree, and the map and the layers are the tree's")
sys.exit(1 if faults else 0)
