# What CPython's zipfile reads from each archive of a folder: one line per item,
# "PATH<TAB>INDEX<TAB>ok SIZE CRC" or "PATH<TAB>INDEX<TAB>error TYPE", or
# "PATH<TAB>-<TAB>error TYPE" when the archive does not open. Used to restate
# the peer column of corpus-extract.txt (it takes minutes on the whole corpus).
import os, sys, zipfile, zlib
root = sys.argv[1]
for dirpath, dirs, files in os.walk(root):
    dirs.sort()
    for f in sorted(files):
        if f in ('README.md', 'MANIFEST.md'):
            continue
        p = os.path.join(dirpath, f)
        rel = os.path.relpath(p, root)
        try:
            z = zipfile.ZipFile(p)
        except Exception as e:
            print(f"{rel}\t-\terror {type(e).__name__}")
            continue
        for i, info in enumerate(z.infolist()):
            try:
                d = z.read(info)
                print(f"{rel}\t{i}\tok {len(d)} {zlib.crc32(d):08x}")
            except Exception as e:
                print(f"{rel}\t{i}\terror {type(e).__name__}")
