#!/usr/bin/env python3
"""Makes the built page a site a browser keeps: every file named by its content's hash (served
with a year's cache lifetime), the page told those names and each package's size and SHA-256,
the web app manifest, the favicon, and the service worker listing this build's files under its
version. The page itself, the manifest and the service worker keep their names (revalidated).
    web/site.py SITE_DIR ICON_DIR
"""
import hashlib
import json
import os
import re
import shutil
import struct
import sys

site, icons = sys.argv[1:3]
PACKAGES = ['assets-start', 'assets-common', 'assets-spa', 'assets-makeup', 'assets-dressup',
            'assets-photo']
HASHED = (['velmora.js', 'velmora.wasm', 'velmora.worker.js', 'page.js', 'page.css'] +
          [p + ext for p in PACKAGES for ext in ('.js', '.data')] +
          ['icon-192.png', 'icon-512.png', 'apple-touch-icon.png', 'favicon-32.png'])

for icon in ('icon-192.png', 'icon-512.png', 'apple-touch-icon.png', 'favicon-32.png'):
    shutil.copyfile(os.path.join(icons, icon), os.path.join(site, icon))

# The favicon a browser asks for by itself: an ICO holding the 32 px PNG.
png = open(os.path.join(icons, 'favicon-32.png'), 'rb').read()
with open(os.path.join(site, 'favicon.ico'), 'wb') as f:
    f.write(struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', 32, 32, 0, 0, 1, 32, len(png), 22))
    f.write(png)


def sha256(path):
    h = hashlib.sha256()
    with open(path, 'rb') as f:
        for block in iter(lambda: f.read(1 << 20), b''):
            h.update(block)
    return h.hexdigest()


files, packages, version = {}, {}, hashlib.sha256()
for name in HASHED:
    path = os.path.join(site, name)
    digest = sha256(path)
    stem, ext = os.path.splitext(name)
    hashed = '%s.%s%s' % (stem, digest[:12], ext)
    os.replace(path, os.path.join(site, hashed))
    files[name] = hashed
    version.update(hashed.encode())
    if ext == '.data':
        packages[stem] = {'bytes': os.path.getsize(os.path.join(site, hashed)), 'sha256': digest}

manifest = {
    'name': 'Velmora', 'short_name': 'Velmora', 'start_url': './', 'scope': './',
    'display': 'standalone', 'orientation': 'portrait', 'background_color': '#2a1630',
    'theme_color': '#2a1630',
    'icons': [{'src': files['icon-192.png'], 'sizes': '192x192', 'type': 'image/png'},
              {'src': files['icon-512.png'], 'sizes': '512x512', 'type': 'image/png'},
              {'src': files['icon-512.png'], 'sizes': '512x512', 'type': 'image/png',
               'purpose': 'maskable'}],
}
manifest_text = json.dumps(manifest, indent=1)
with open(os.path.join(site, 'manifest.webmanifest'), 'w') as f:
    f.write(manifest_text)
version.update(manifest_text.encode())

index_path = os.path.join(site, 'index.html')
index = open(index_path).read()
for name in ('page.css', 'page.js', 'icon-192.png', 'apple-touch-icon.png', 'favicon-32.png'):
    index, n = re.subn(r'(href|src)="%s"' % re.escape(name), r'\1="%s"' % files[name], index)
    assert n == 1, name
version.update(index.encode())
tag = version.hexdigest()[:16]
described = json.dumps({'version': tag, 'files': files, 'packages': packages})
index = index.replace('<script src=', '<script id="site" type="application/json">%s</script>\n'
                      '<script src=' % described, 1)
with open(index_path, 'w') as f:
    f.write(index)

precache = ['./', 'manifest.webmanifest', 'favicon.ico'] + sorted(files.values())
sw_path = os.path.join(site, 'sw.js')
sw = open(sw_path).read()
assert '/*SITE*/' in sw
sw = re.sub(r"/\*SITE\*/ \{[^}]*\}", lambda _: json.dumps({'version': tag, 'precache': precache}), sw)
with open(sw_path, 'w') as f:
    f.write(sw)
print('web: site version %s, %d files' % (tag, len(precache)))
