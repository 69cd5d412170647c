#!/usr/bin/python3
"""An independent exFAT reader (and a small writer of crafted entry sets) for the tests.

Written from the published exFAT file system specification: boot region and its checksum, the FAT,
the allocation bitmap, the up-case table with its TableChecksum, directory entry sets with NameHash
and SetChecksum. It shares no code with the module under test.

Commands (results as JSON on standard output):
  info IMAGE                      boot fields, checksums, bitmap, up-case table, label, free count,
                                  the root's cluster count
  ls IMAGE [PATH]                 the entry sets of a directory (default the root)
  fat IMAGE CLUSTER               the FAT entry of a cluster
  cat IMAGE PATH                  a file's bytes as hex (zeros past ValidDataLength)
  tree IMAGE                      every path, sorted: "path|D" or "path|F|size|md5"
  bit IMAGE CLUSTER               the allocation bitmap bit of a cluster
  namehash IMAGE NAME             NameHash of a name through the image's up-case table
  setchecksum HEX                 SetChecksum of an entry set given as hex bytes
  craft IMAGE NAME [--bad-checksum] [--cluster N --length N --nofat] [--secondary HEX]
                                  writes a file entry set for NAME into the root's first free run
  corrupt-set IMAGE NAME          flips a byte of NAME's set checksum field
  free-set IMAGE NAME             clears the in-use bit of every slot of NAME's set (root)
  craft ... --into CLUSTER        writes the set into the directory cluster CLUSTER instead
"""
import json
import struct
import sys


def ror_add16(s, b):
    return ((((s & 1) << 15) | (s >> 1)) + b) & 0xFFFF


def ror_add32(s, b):
    return ((((s & 1) << 31) | (s >> 1)) + b) & 0xFFFFFFFF


class Volume:
    def __init__(self, path, write=False):
        self.path = path
        self.f = open(path, 'r+b' if write else 'rb')
        self.f.seek(0)
        bs = self.f.read(512)
        if bs[3:11] != b'EXFAT   ':
            raise SystemExit('not exFAT')
        (self.volume_length, self.fat_offset, self.fat_length, self.heap_offset, self.cluster_count,
         self.root_cluster, self.serial) = struct.unpack_from('<QIIIIII', bs, 72)
        self.rev_minor, self.rev_major = bs[104], bs[105]
        self.volume_flags = struct.unpack_from('<H', bs, 106)[0]
        self.sector_shift, self.cluster_shift, self.nfats = bs[108], bs[109], bs[110]
        self.percent_in_use = bs[112]
        self.sector = 1 << self.sector_shift
        self.cluster = self.sector << self.cluster_shift
        self.active_fat = self.volume_flags & 1
        self.f.seek(0)
        self.boot = self.f.read(24 * self.sector)

    def read(self, off, n):
        self.f.seek(off)
        return self.f.read(n)

    def write(self, off, data):
        self.f.seek(off)
        self.f.write(data)

    def boot_checksum(self, base):
        region = self.boot[base * self.sector:(base + 11) * self.sector]
        s = 0
        for i, b in enumerate(region):
            if i in (106, 107, 112):
                continue
            s = ror_add32(s, b)
        words = struct.unpack_from('<%dI' % (self.sector // 4), self.boot, (base + 11) * self.sector)
        return s, all(w == s for w in words)

    def fat(self, cn):
        off = (self.fat_offset + self.active_fat * self.fat_length) * self.sector + 4 * cn
        return struct.unpack('<I', self.read(off, 4))[0]

    def cluster_offset(self, cn):
        return (self.heap_offset << self.sector_shift) + (cn - 2) * self.cluster

    def chain(self, first, nofat=False, length=None):
        if first < 2:
            return []
        if nofat:
            n = (length + self.cluster - 1) // self.cluster
            return list(range(first, first + n))
        out = []
        cn = first
        while 2 <= cn <= self.cluster_count + 1 and len(out) <= self.cluster_count:
            out.append(cn)
            cn = self.fat(cn)
        return out

    def read_chain(self, first, nofat=False, length=None):
        data = b''.join(self.read(self.cluster_offset(c), self.cluster) for c in self.chain(first, nofat, length))
        return data if length is None else data[:length]

    def root_entries(self):
        return self.read_chain(self.root_cluster)

    def find_primary(self, etype):
        d = self.root_entries()
        for i in range(0, len(d), 32):
            if d[i] == 0:
                return None
            if d[i] == etype:
                return d[i:i + 32]
        return None

    def bitmap_info(self):
        d = self.root_entries()
        for i in range(0, len(d), 32):
            if d[i] == 0:
                break
            if d[i] == 0x81 and (d[i + 1] & 1) == self.active_fat:
                return struct.unpack_from('<IQ', d, i + 20)
        return None

    def bitmap(self):
        cl, length = self.bitmap_info()
        return self.read_chain(cl, False, length)

    def bit(self, cn):
        b = cn - 2
        return (self.bitmap()[b // 8] >> (b % 8)) & 1

    def upcase(self):
        e = self.find_primary(0x82)
        checksum, = struct.unpack_from('<I', e, 4)
        first, length = struct.unpack_from('<IQ', e, 20)
        raw = self.read_chain(first, False, length)
        s = 0
        for b in raw:
            s = ror_add32(s, b)
        stored = struct.unpack('<%dH' % (len(raw) // 2), raw[:len(raw) // 2 * 2])
        table = {}
        c = 0
        i = 0
        while i < len(stored):
            if stored[i] == 0xFFFF and i + 1 < len(stored):
                c += stored[i + 1]
                i += 2
                continue
            table[c] = stored[i]
            c += 1
            i += 1
        return table, s == checksum, length

    def up(self, table, u):
        return table.get(u, u)

    def name_hash(self, name, table):
        h = 0
        for ch in utf16_units(name):
            u = self.up(table, ch)
            h = ror_add16(h, u & 0xFF)
            h = ror_add16(h, u >> 8)
        return h

    def entry_sets(self, data, table):
        sets = []
        i = 0
        while i + 32 <= len(data):
            t = data[i]
            if t == 0:
                break
            if t != 0x85:
                i += 32
                continue
            sc = data[i + 1]
            raw = data[i:i + 32 * (sc + 1)]
            if len(raw) < 32 * (sc + 1) or sc < 2 or raw[32] != 0xC0:
                sets.append({'offset': i, 'broken': True})
                i += 32
                continue
            s = 0
            for j, b in enumerate(raw):
                if j in (2, 3):
                    continue
                s = ror_add16(s, b)
            stored_sum, attrs = struct.unpack_from('<HH', raw, 2)
            ctime, mtime, atime = struct.unpack_from('<III', raw, 8)
            flags, namelen, namehash = raw[33], raw[35], struct.unpack_from('<H', raw, 36)[0]
            valid, = struct.unpack_from('<Q', raw, 40)
            first, length = struct.unpack_from('<IQ', raw, 52)
            units = []
            for k in range((namelen + 14) // 15):
                off = 64 + 32 * k
                if off + 32 > len(raw) or raw[off] != 0xC1:
                    break
                units += struct.unpack_from('<15H', raw, off + 2)
            units = units[:namelen]
            name = struct.pack('<%dH' % len(units), *units).decode('utf-16-le', 'surrogatepass')
            sets.append({
                'offset': i, 'name': name, 'attributes': attrs, 'secondary_count': sc,
                'checksum_ok': s == stored_sum, 'set_checksum': stored_sum, 'computed_checksum': s,
                'name_hash': namehash, 'name_hash_ok': self.name_hash(name, table) == namehash,
                'first_cluster': first, 'data_length': length, 'valid_data_length': valid,
                'nofatchain': bool(flags & 2), 'flags': flags,
                'create': ctime, 'modify': mtime, 'access': atime,
                'create_10ms': raw[20], 'modify_10ms': raw[21],
                'create_utc': raw[22], 'modify_utc': raw[23], 'access_utc': raw[24],
                'extra': [raw[64 + 32 * k:96 + 32 * k].hex() for k in range((namelen + 14) // 15, sc - 1)],
            })
            i += 32 * (sc + 1)
        return sets

    def dir_data(self, path):
        data = self.root_entries()
        table, _, _ = self.upcase()
        for part in [p for p in path.split('/') if p]:
            match = [s for s in self.entry_sets(data, table) if not s.get('broken') and
                     s['name'].upper() == part.upper()]
            if not match:
                raise SystemExit('not found: ' + part)
            s = match[0]
            data = self.read_chain(s['first_cluster'], s['nofatchain'], s['data_length'])
        return data


def utf16_units(name):
    b = name.encode('utf-16-le', 'surrogatepass')
    return struct.unpack('<%dH' % (len(b) // 2), b)


def info(v):
    main_sum, main_ok = v.boot_checksum(0)
    backup_sum, backup_ok = v.boot_checksum(12)
    bm = v.bitmap_info()
    out = {
        'volume_length': v.volume_length, 'fat_offset': v.fat_offset, 'fat_length': v.fat_length,
        'heap_offset': v.heap_offset, 'cluster_count': v.cluster_count, 'root_cluster': v.root_cluster,
        'volume_flags': v.volume_flags, 'percent_in_use': v.percent_in_use,
        'backup_percent_in_use': v.boot[12 * v.sector + 112],
        'backup_volume_flags': struct.unpack_from('<H', v.boot, 12 * v.sector + 106)[0],
        'sector_size': v.sector, 'cluster_size': v.cluster,
        'root_clusters': len(v.chain(v.root_cluster)),
        'boot_checksum_ok': main_ok, 'backup_checksum_ok': backup_ok,
    }
    if bm:
        out['bitmap_cluster'], out['bitmap_length'] = bm
        bits = v.bitmap()
        used = sum(bin(b).count('1') for b in bits[:(v.cluster_count + 7) // 8])
        if v.cluster_count % 8:
            last = bits[v.cluster_count // 8] >> (v.cluster_count % 8)
            used -= bin(last).count('1')
        out['free_clusters'] = v.cluster_count - used
    table, ok, length = v.upcase()
    out['upcase_checksum_ok'] = ok
    out['upcase_length'] = length
    lab = v.find_primary(0x83)
    if lab is not None:
        n = lab[1]
        out['label'] = lab[2:2 + 2 * min(n, 11)].decode('utf-16-le', 'replace')
    return out


def craft(v, name, bad_checksum=False, cluster=0, length=0, nofat=False, secondary=None, attrs=0x20, into=None,
          valid=None):
    table, _, _ = v.upcase()
    units = list(utf16_units(name))
    nname = (len(units) + 14) // 15
    extra = [bytes.fromhex(secondary)] if secondary else []
    count = 2 + nname + len(extra)
    entries = bytearray(32 * count)
    entries[0] = 0x85
    entries[1] = count - 1
    struct.pack_into('<H', entries, 4, attrs)
    struct.pack_into('<III', entries, 8, 0x00210000, 0x00210000, 0x00210000)
    entries[32] = 0xC0
    entries[33] = 0x01 | (0x02 if nofat else 0)
    entries[35] = len(units)
    struct.pack_into('<H', entries, 36, v.name_hash(name, table))
    struct.pack_into('<QIQ', entries, 40, length if valid is None else valid, 0, 0)
    struct.pack_into('<I', entries, 52, cluster)
    struct.pack_into('<Q', entries, 56, length)
    for k in range(nname):
        off = 64 + 32 * k
        entries[off] = 0xC1
        chunk = units[15 * k:15 * k + 15]
        struct.pack_into('<%dH' % len(chunk), entries, off + 2, *chunk)
    for k, e in enumerate(extra):
        entries[64 + 32 * (nname + k):96 + 32 * (nname + k)] = e
    s = 0
    for j, b in enumerate(entries):
        if j in (2, 3):
            continue
        s = ror_add16(s, b)
    if bad_checksum:
        s ^= 0x5A5A
    struct.pack_into('<H', entries, 2, s)
    # Into the root's first run of free slots long enough, never past its end-of-directory slot's
    # run unless the clusters hold it.
    if into is None:
        clusters = v.chain(v.root_cluster)
        data = v.root_entries()
    else:
        clusters = [into]
        data = v.read(v.cluster_offset(into), v.cluster)
    run = 0
    for i in range(0, len(data), 32):
        if data[i] & 0x80:
            run = 0
            continue
        run += 1
        if run == count:
            start = i - 32 * (count - 1)
            for k in range(count):
                pos = start + 32 * k
                c = clusters[pos // v.cluster]
                v.write(v.cluster_offset(c) + pos % v.cluster, bytes(entries[32 * k:32 * k + 32]))
            return {'offset': start, 'checksum': s, 'name_hash': v.name_hash(name, table)}
    raise SystemExit('no room in the root directory')


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 1
    cmd = argv[1]
    if cmd == 'setchecksum':
        raw = bytes.fromhex(argv[2])
        s = 0
        for j, b in enumerate(raw):
            if j in (2, 3):
                continue
            s = ror_add16(s, b)
        print(json.dumps({'set_checksum': s}))
        return 0
    write = cmd in ('craft', 'corrupt-set', 'free-set')
    v = Volume(argv[2], write)
    if cmd == 'info':
        print(json.dumps(info(v)))
    elif cmd == 'ls':
        table, _, _ = v.upcase()
        print(json.dumps(v.entry_sets(v.dir_data(argv[3] if len(argv) > 3 else '/'), table), ensure_ascii=False))
    elif cmd == 'cat':
        # A file's bytes as hex: DataLength bytes, those past ValidDataLength as zeros.
        table, _, _ = v.upcase()
        parent, _, name = argv[3].rpartition('/')
        sets = v.entry_sets(v.dir_data(parent or '/'), table)
        match = [s for s in sets if not s.get('broken') and s['name'].upper() == name.upper()]
        if not match:
            raise SystemExit('not found: ' + argv[3])
        s = match[0]
        data = v.read_chain(s['first_cluster'], s['nofatchain'], s['data_length']) if s['first_cluster'] else b''
        valid = min(s['valid_data_length'], s['data_length'])
        data = data[:valid] + bytes(s['data_length'] - valid)
        sys.stdout.write(data.hex())
    elif cmd == 'tree':
        # Every path under the root, sorted: "path|D" or "path|F|size|md5" (names as stored).
        import hashlib
        table, _, _ = v.upcase()
        out = []

        def walk(path, data, depth):
            for s in v.entry_sets(data, table):
                if s.get('broken') or not s['checksum_ok']:
                    continue
                p = path + '/' + s['name']
                if s['attributes'] & 0x10:
                    out.append(p + '|D')
                    if depth < 16 and s['first_cluster']:
                        walk(p, v.read_chain(s['first_cluster'], s['nofatchain'], s['data_length']), depth + 1)
                else:
                    data2 = v.read_chain(s['first_cluster'], s['nofatchain'], s['data_length']) if s['first_cluster'] else b''
                    valid = min(s['valid_data_length'], s['data_length'])
                    data2 = data2[:valid] + bytes(s['data_length'] - valid)
                    out.append('%s|F|%d|%s' % (p, s['data_length'], hashlib.md5(data2).hexdigest()))
        walk('', v.root_entries(), 0)
        sys.stdout.write('\n'.join(sorted(out)))
    elif cmd == 'fat':
        print(json.dumps({'value': v.fat(int(argv[3], 0))}))
    elif cmd == 'bit':
        print(json.dumps({'value': v.bit(int(argv[3], 0))}))
    elif cmd == 'namehash':
        table, _, _ = v.upcase()
        print(json.dumps({'name_hash': v.name_hash(argv[3], table)}))
    elif cmd == 'craft':
        args = argv[4:]
        opts = {'bad_checksum': '--bad-checksum' in args, 'nofat': '--nofat' in args}
        for key in ('cluster', 'length', 'attrs', 'into', 'valid'):
            if '--' + key in args:
                opts[key] = int(args[args.index('--' + key) + 1], 0)
        if '--secondary' in args:
            opts['secondary'] = args[args.index('--secondary') + 1]
        print(json.dumps(craft(v, argv[3], **opts)))
    elif cmd == 'free-set':
        table, _, _ = v.upcase()
        clusters = v.chain(v.root_cluster)
        for s in v.entry_sets(v.root_entries(), table):
            if s.get('name') == argv[3]:
                for k in range(s['secondary_count'] + 1):
                    pos = s['offset'] + 32 * k
                    off = v.cluster_offset(clusters[pos // v.cluster]) + pos % v.cluster
                    v.write(off, bytes([v.read(off, 1)[0] & 0x7F]))
                print(json.dumps({'offset': s['offset']}))
                return 0
        raise SystemExit('not found')
    elif cmd == 'corrupt-set':
        table, _, _ = v.upcase()
        clusters = v.chain(v.root_cluster)
        for s in v.entry_sets(v.root_entries(), table):
            if s.get('name') == argv[3]:
                pos = s['offset'] + 2
                off = v.cluster_offset(clusters[pos // v.cluster]) + pos % v.cluster
                old = v.read(off, 1)[0]
                v.write(off, bytes([old ^ 0xFF]))
                print(json.dumps({'offset': s['offset']}))
                return 0
        raise SystemExit('not found')
    else:
        print(__doc__)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
