#!/usr/bin/env python3
"""Our own check of an IFC 4 file in STEP clear text: every #n referenced is
defined once, every entity has the attribute count IFC 4 gives its type,
GlobalIds are unique IFC base-64 texts, and the file opens with the header
and closes as ISO 10303-21 says. On success prints one JSON line: per
element name (the layer, decoded from its \\X2\\ escapes) the triangles of
its face sets and the line segments of its curves, and the storeys' names;
on failure the faults, one a line, and exit status 1.
  check_step.py FILE.ifc
"""
import json
import re
import sys

# IFC 4 (ADD2 TC1): the attributes of each entity type this program writes,
# inherited ones included.
ATTRIBUTES = {
    'IFCSIUNIT': 4, 'IFCUNITASSIGNMENT': 1, 'IFCCARTESIANPOINT': 1, 'IFCAXIS2PLACEMENT3D': 3,
    'IFCGEOMETRICREPRESENTATIONCONTEXT': 6, 'IFCGEOMETRICREPRESENTATIONSUBCONTEXT': 10,
    'IFCPROJECT': 9, 'IFCLOCALPLACEMENT': 2, 'IFCSITE': 14, 'IFCBUILDING': 12,
    'IFCBUILDINGSTOREY': 10, 'IFCRELAGGREGATES': 6, 'IFCRELCONTAINEDINSPATIALSTRUCTURE': 6,
    'IFCCOLOURRGB': 4, 'IFCSURFACESTYLESHADING': 2, 'IFCSURFACESTYLE': 3, 'IFCCURVESTYLE': 5,
    'IFCCARTESIANPOINTLIST3D': 1, 'IFCINDEXEDPOLYGONALFACE': 1, 'IFCPOLYGONALFACESET': 4,
    'IFCTRIANGULATEDFACESET': 5, 'IFCINDEXEDPOLYCURVE': 3, 'IFCSTYLEDITEM': 3,
    'IFCSHAPEREPRESENTATION': 4, 'IFCPRODUCTDEFINITIONSHAPE': 3, 'IFCBUILDINGELEMENTPROXY': 9,
    'IFCANNOTATION': 7, 'IFCPROPERTYSINGLEVALUE': 4, 'IFCPROPERTYSET': 5,
    'IFCRELDEFINESBYPROPERTIES': 6, 'IFCPRESENTATIONLAYERASSIGNMENT': 4,
}
ROOTED = {'IFCPROJECT', 'IFCSITE', 'IFCBUILDING', 'IFCBUILDINGSTOREY', 'IFCRELAGGREGATES',
          'IFCRELCONTAINEDINSPATIALSTRUCTURE', 'IFCBUILDINGELEMENTPROXY', 'IFCANNOTATION',
          'IFCPROPERTYSET', 'IFCRELDEFINESBYPROPERTIES'}
GUID = re.compile(r"^[0-3][0-9A-Za-z_$]{21}$")


def split(args):
    """Top-level attributes of an entity's parameter text (strings kept)."""
    out, depth, cur, i = [], 0, '', 0
    while i < len(args):
        c = args[i]
        if c == "'":
            j = i + 1
            while True:
                j = args.index("'", j)
                if j + 1 < len(args) and args[j + 1] == "'":
                    j += 2
                    continue
                break
            cur += args[i:j + 1]
            i = j + 1
            continue
        if c == '(':
            depth += 1
        elif c == ')':
            depth -= 1
        if c == ',' and depth == 0:
            out.append(cur)
            cur = ''
        else:
            cur += c
        i += 1
    out.append(cur)
    return out


def decode(s):
    """A STEP string's text."""
    assert s[0] == "'" and s[-1] == "'", s
    s = s[1:-1].replace("''", "'")
    out, i = '', 0
    while i < len(s):
        if s.startswith('\\X2\\', i):
            j = s.index('\\X0\\', i)
            units = bytes.fromhex(s[i + 4:j])
            out += units.decode('utf-16-be')
            i = j + 4
        elif s.startswith('\\X4\\', i):
            j = s.index('\\X0\\', i)
            out += bytes.fromhex(s[i + 4:j]).decode('utf-32-be')
            i = j + 4
        elif s.startswith('\\X\\', i):
            out += chr(int(s[i + 3:i + 5], 16))
            i += 5
        elif s.startswith('\\\\', i):
            out += '\\'
            i += 2
        else:
            out += s[i]
            i += 1
    return out


def main(path):
    text = open(path, encoding='ascii').read()
    faults = []
    if not text.startswith('ISO-10303-21;') or not text.rstrip().endswith('END-ISO-10303-21;'):
        faults.append('not framed as ISO-10303-21')
    if "FILE_SCHEMA(('IFC4'));" not in text:
        faults.append('no IFC4 schema in the header')
    data = text[text.index('DATA;') + 5:text.rindex('ENDSEC;')]
    entities = {}
    for m in re.finditer(r"#(\d+)=([A-Z0-9]+)\((.*?)\);\r?\n", data, re.S):
        n = int(m.group(1))
        if n in entities:
            faults.append(f'#{n} defined twice')
        entities[n] = (m.group(2), m.group(3))
    statements = re.sub(r"'(?:[^']|'')*'", "''", data).count(';')
    if statements != len(entities):
        faults.append(f'{statements} statements but {len(entities)} entities read')
    guids = set()
    for n, (kind, args) in entities.items():
        attrs = split(args)
        want = ATTRIBUTES.get(kind)
        if want is None:
            faults.append(f'#{n}: {kind} is not a type this check knows')
        elif len(attrs) != want:
            faults.append(f'#{n}: {kind} has {len(attrs)} attributes, IFC4 gives it {want}')
        for ref in re.findall(r"#(\d+)", re.sub(r"'(?:[^']|'')*'", "''", args)):
            if int(ref) not in entities:
                faults.append(f'#{n} refers to #{ref}, which is not defined')
        if kind in ROOTED:
            g = decode(attrs[0])
            if not GUID.match(g):
                faults.append(f'#{n}: GlobalId {g!r} is not an IFC GlobalId')
            if g in guids:
                faults.append(f'#{n}: GlobalId {g} repeats')
            guids.add(g)
    if faults:
        print('\n'.join(faults[:20]))
        return 1

    def ref(s):
        return int(s.strip().lstrip('#'))

    def items_of(shape):
        reps = split(entities[shape][1])[2].strip('()').split(',')
        for r in reps:
            for item in split(entities[ref(r)][1])[3].strip('()').split(','):
                yield entities[ref(item)]

    layers, storeys = {}, []
    for n, (kind, args) in sorted(entities.items()):
        attrs = split(args)
        if kind == 'IFCBUILDINGSTOREY':
            storeys.append(decode(attrs[2]))
        if kind not in ('IFCBUILDINGELEMENTPROXY', 'IFCANNOTATION'):
            continue
        e = layers.setdefault(decode(attrs[2]), {'triangles': 0, 'segments': 0})
        for item_kind, item_args in items_of(ref(attrs[6])):
            a = split(item_args)
            if item_kind == 'IFCTRIANGULATEDFACESET':
                e['triangles'] += a[3].count('(') - 1
            elif item_kind == 'IFCPOLYGONALFACESET':
                for face in a[2].strip('()').split(','):
                    e['triangles'] += split(entities[ref(face)][1])[0].count(',') - 1
            elif item_kind == 'IFCINDEXEDPOLYCURVE':
                for run in re.findall(r"IFCLINEINDEX\(\(([\d,]+)\)\)", a[1]):
                    e['segments'] += run.count(',')
    print(json.dumps({'layers': layers, 'storeys': storeys}, ensure_ascii=False))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
