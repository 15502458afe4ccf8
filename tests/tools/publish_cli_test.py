#!/usr/bin/env python3
"""lanqi-publish from its command line, as the publisher and the build's
scripts run it, each case in a temporary folder.

    publish_cli_test.py HostToolTest     LANQI_PUBLISH_TOOL: the host build's tool
    publish_cli_test.py WindowsToolTest  also LANQI_PUBLISH_WINDOWS_TOOL (the .exe)
                                         and LANQI_WINE_RUN (the build's wine-run)
"""

import base64
import hashlib
import os
import random
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "zip"))
from make_zip_archives import write_tree  # noqa: E402

CLIENT_NAME = "\u6570\u636e/\u6587\u4ef6.txt"  # 数据/文件.txt
NEW_NAME = "\u6f9c\u542f\u80a1\u7968"  # 澜启股票


def client_files(version=100):
    """[(relative path, bytes or None for a folder)] of a small client."""
    noise = random.Random(version).randbytes(64 * 1024)
    return [
        ("bin/lanqi.exe", noise),  # stored: DEFLATE does not make it smaller
        ("bin/logo.ico", b"\0\0\1\0" * 64),
        ("script.bat", b"@echo off\r\n> \"%~dp0script_ran.txt\" echo ran\r\n"),
        ("empty.txt", b""),
        ("userdata", None),  # an empty folder
        (CLIENT_NAME, ("version %d of a file that deflates\r\n" % version).encode() * 500),
    ]


def make_client(root, files=None, reverse=False, mtime=None):
    """Writes files below root, in reverse order when asked, with the given file time."""
    files = client_files() if files is None else files
    os.makedirs(root, exist_ok=True)
    write_tree(root, dict(reversed(files) if reverse else files))
    if mtime is not None:
        for folder, dirs, names in os.walk(root):
            for name in dirs + names:
                os.utime(os.path.join(folder, name), (mtime, mtime))
    return root


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def cfg_text(path):
    data = read(path)
    assert data.startswith(b"\xff\xfe"), "update.cfg is UTF-16LE with its mark"
    return data[2:].decode("utf-16-le")


def cfg_values(path):
    values = {}
    for line in cfg_text(path).split("\r\n"):
        if "=" in line:
            key, value = line.split("=", 1)
            values[key] = value
    return values


def write_cfg(path, text):
    write(path, b"\xff\xfe" + text.encode("utf-16-le"))


class Tool:
    """Runs one build of the tool; paths are handed to it as that build's system spells them."""

    def __init__(self, command, windows=False):
        self.command = command
        self.windows = windows

    def path(self, path):
        return "Z:" + path if self.windows else path

    def __call__(self, *args):
        env = dict(os.environ)
        if self.windows:
            env["LANQI_WINE_LOCALE"] = "zh_CN.UTF-8"  # Chinese file names reach Wine as they are
        return subprocess.run(self.command + list(args), capture_output=True, env=env, text=True, encoding="utf-8",
                              errors="replace")


def host_tool():
    return Tool([os.environ["LANQI_PUBLISH_TOOL"]])


class Case(unittest.TestCase):
    tool = None

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="publish-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def at(self, *parts):
        return os.path.join(self.dir, *parts)

    def run_tool(self, *args, tool=None, rc=0):
        result = (tool or self.tool)(*args)
        self.assertEqual(result.returncode, rc, "%s\nstdout:\n%s\nstderr:\n%s" % (args, result.stdout, result.stderr))
        return result

    def keygen(self, name="k", tool=None):
        tool = tool or self.tool
        out = self.run_tool("keygen", "--out", tool.path(self.at(name)), tool=tool).stdout
        return out.splitlines()[0]

    def package(self, client, server, *args, key="k", tool=None, rc=0):
        tool = tool or self.tool
        return self.run_tool("package", "--client", tool.path(client), "--server", tool.path(server),
                             "--key", tool.path(self.at(key + ".key.pem")), "--version", "100", *args,
                             tool=tool, rc=rc)

    def verify(self, server, *args, keys="k", tool=None, rc=0):
        tool = tool or self.tool
        paths = ",".join(tool.path(self.at(name + ".pub.pem")) for name in keys.split(","))
        return self.run_tool("verify", "--keys", paths, tool.path(server), *args, tool=tool, rc=rc)

    def assert_one_error_line(self, result, text):
        lines = result.stderr.splitlines()
        self.assertTrue(lines and lines[0].startswith("lanqi-publish: ") and text in lines[0], result.stderr)

    def assert_openssl_accepts(self, cfg, public_key):
        """`openssl dgst -sha256 -verify` takes the DER signature of update.cfg.sig's line."""
        key_id, signature = read(cfg + ".sig").decode("ascii").split()
        der = self.at("signature.der")
        write(der, base64.b64decode(signature, validate=True))
        result = subprocess.run(["openssl", "dgst", "-sha256", "-verify", public_key, "-signature", der, cfg],
                                capture_output=True, text=True)
        self.assertEqual(result.stdout.strip(), "Verified OK", result.stderr)
        return key_id


class HostToolTest(Case):
    tool = host_tool()

    def test_keygen_writes_a_pair_once(self):
        key_id = self.keygen()
        self.assertRegex(key_id, "^[0-9a-f]{16}$")
        private = self.at("k.key.pem")
        self.assertEqual(stat.S_IMODE(os.stat(private).st_mode), 0o600)
        self.assertIn(b"-----BEGIN PRIVATE KEY-----", read(private))  # PKCS#8, not encrypted
        for pem in ("k.pub.pem", "k.key.pem"):
            self.assertEqual(self.run_tool("keyid", self.at(pem)).stdout, key_id + "\n")
        der = subprocess.run(["openssl", "pkey", "-pubin", "-in", self.at("k.pub.pem"), "-outform", "DER"],
                             capture_output=True, check=True).stdout
        self.assertEqual(key_id, hashlib.sha256(der).hexdigest()[:16])

        before = read(private), read(self.at("k.pub.pem"))
        again = self.run_tool("keygen", "--out", self.at("k"), rc=1)
        self.assert_one_error_line(again, "exists already")
        self.assertEqual((read(private), read(self.at("k.pub.pem"))), before)
        os.remove(private)  # the public half alone still stops it
        self.assert_one_error_line(self.run_tool("keygen", "--out", self.at("k"), rc=1), "k.pub.pem")
        self.assertFalse(os.path.exists(private))

    def test_package_then_verify(self):
        key_id = self.keygen()
        server = self.at("server")
        out = self.package(make_client(self.at("client")), server).stdout
        folder = os.path.join(server, "LANQI")
        package = os.path.join(folder, "zip_packge", "lanqi_full_100.zip")
        self.assertEqual(sorted(os.listdir(folder)), ["update.cfg", "update.cfg.sig", "zip_packge"])
        self.assertEqual(os.listdir(os.path.join(folder, "zip_packge")), ["lanqi_full_100.zip"])
        digest = hashlib.sha256(read(package)).hexdigest()
        self.assertIn(digest, out)
        self.assertIn(key_id, out)

        lines = cfg_text(os.path.join(folder, "update.cfg")).split("\r\n")
        self.assertEqual(lines, ["[Update]", "AppSize=1", "ForceUpdate=0", "zip_sha256=" + digest, "Serial=1", "",
                                 "[Version]", "Version=100", "VerNo=100", "NewName=" + NEW_NAME, "OldName=",
                                 "zip_packge=lanqi_full_100.zip", ""])
        self.assertEqual(self.assert_openssl_accepts(os.path.join(folder, "update.cfg"), self.at("k.pub.pem")),
                         key_id)

        with zipfile.ZipFile(package) as archive:
            names = [(i.filename, i.external_attr, i.create_system, i.flag_bits & 0x808) for i in archive.infolist()]
            self.assertIsNone(archive.testzip())
        self.assertEqual(names, [("bin/", 0x10, 0, 0), ("bin/lanqi.exe", 0x20, 0, 0), ("bin/logo.ico", 0x20, 0, 0),
                                 ("empty.txt", 0x20, 0, 0), ("script.bat", 0x20, 0, 0), ("userdata/", 0x10, 0, 0),
                                 ("\u6570\u636e/", 0x10, 0, 0x800), (CLIENT_NAME, 0x20, 0, 0x800)])

        result = self.verify(server)
        self.assertNotIn("FAIL", result.stdout)
        self.assertIn("ok: package lanqi_full_100.zip: holds bin\\lanqi.exe", result.stdout)
        self.assertRegex(result.stdout.splitlines()[-1], r"^verify: all \d+ checks passed$")

    def test_same_folder_same_bytes(self):
        self.keygen()
        first = make_client(self.at("first"), mtime=1000000000)
        second = make_client(self.at("second"), reverse=True, mtime=1700000000)
        self.package(first, self.at("one"))
        self.package(second, self.at("two"))
        for name in ("zip_packge/lanqi_full_100.zip", "update.cfg"):
            self.assertEqual(read(self.at("one", "LANQI", name)), read(self.at("two", "LANQI", name)), name)

    def test_verify_says_why(self):
        self.keygen()
        self.keygen("other")
        client = make_client(self.at("client"))
        package_name = "LANQI/zip_packge/lanqi_full_100.zip"

        def tamper_cfg(server):
            cfg = os.path.join(server, "LANQI/update.cfg")
            write_cfg(cfg, cfg_text(cfg).replace("AppSize=1", "AppSize=2"))

        def tamper_package(server):
            path = os.path.join(server, package_name)
            data = bytearray(read(path))
            data[len(data) // 2] ^= 0x55
            write(path, bytes(data))

        def damage_entry_keep_digest(server):
            """A byte of the stored client changed, update.cfg given the new digest and signed again."""
            path = os.path.join(server, package_name)
            with zipfile.ZipFile(path) as archive:
                info = archive.getinfo("bin/lanqi.exe")
            data = bytearray(read(path))
            data[info.header_offset + 30 + len(info.filename) + 100] ^= 0x55
            write(path, bytes(data))
            cfg = os.path.join(server, "LANQI/update.cfg")
            old = cfg_values(cfg)["zip_sha256"]
            write_cfg(cfg, cfg_text(cfg).replace(old, hashlib.sha256(data).hexdigest()))
            self.run_tool("sign", "--key", self.at("k.key.pem"), cfg)

        cases = [
            # what, package options, change to the server, verify's keys and options, the line that says why
            ("a byte of update.cfg changed", [], tamper_cfg, "k", [],
             "FAIL: signature: update.cfg does not match its signature by key"),
            ("a key the installer does not hold", [], None, "other", [],
             "FAIL: signature: update.cfg.sig names a key this installer does not hold"),
            ("no signature", [], lambda s: os.remove(os.path.join(s, "LANQI/update.cfg.sig")), "k", [],
             "FAIL: signature: update.cfg.sig is missing on the server"),
            ("a Serial lower than accepted", [], None, "k", ["--accepted-serial", "5"],
             "FAIL: Serial: update.cfg Serial 1 is lower than the 5 accepted"),
            ("expired", ["--expires", "2020-01-01"], None, "k", [],
             "FAIL: Expires: update.cfg expired on 2020-01-01"),
            ("past the day of grace", ["--expires", "2030-01-01"], None, "k", ["--today", "2030-01-03"],
             "FAIL: Expires: update.cfg expired on 2030-01-01"),
            ("no package", [], lambda s: os.remove(os.path.join(s, package_name)), "k", [],
             "FAIL: package lanqi_full_100.zip: not on the server"),
            ("a byte of the package changed", [], tamper_package, "k", [],
             "FAIL: package lanqi_full_100.zip: SHA-256"),
            ("a damaged entry under a matching digest", [], damage_entry_keep_digest, "k", [],
             "FAIL: package lanqi_full_100.zip: bin/lanqi.exe: crc mismatch"),
            ("AppSize below the unpacked size", ["--app-size", "0"], None, "k", [],
             "FAIL: package lanqi_full_100.zip: AppSize 0 MiB is less than"),
        ]
        for what, package_args, change, keys, verify_args, line in cases:
            with self.subTest(what):
                server = self.at("server-" + what.replace(" ", "-"))
                self.package(client, server, *package_args)
                if change:
                    change(server)
                result = self.verify(server, *verify_args, keys=keys, rc=1)
                failures = [l for l in result.stdout.splitlines() if l.startswith("FAIL: ")]
                self.assertTrue(failures and failures[0].startswith(line), result.stdout)
                self.assert_one_error_line(result, "verify: " + failures[0][len("FAIL: "):])

        # The day of grace, and no client program.
        server = self.at("server-grace")
        self.package(client, server, "--expires", "2030-01-01")
        self.verify(server, "--today", "2030-01-02")
        bare = make_client(self.at("bare"), [f for f in client_files() if f[0] != "bin/lanqi.exe"])
        result = self.package(bare, self.at("server-bare"))
        self.assertIn("warning: lanqi_full_100.zip holds no bin/lanqi.exe", result.stderr)
        self.assertIn("FAIL: package lanqi_full_100.zip: holds no bin\\lanqi.exe",
                      self.verify(self.at("server-bare"), rc=1).stdout)

    def test_package_refusals_leave_the_server_alone(self):
        self.keygen()
        self.keygen("public")
        shutil.copy(self.at("public.pub.pem"), self.at("public-only.key.pem"))
        server = self.at("server")
        self.package(make_client(self.at("good")), server, "--serial", "5")
        published = {name: read(os.path.join(server, "LANQI", name))
                     for name in ("update.cfg", "update.cfg.sig", "zip_packge/lanqi_full_100.zip")}

        def extra_file(name):
            return lambda client: write(os.path.join(client, name), b"x")

        def sparse_4gib(client):
            with open(os.path.join(client, "huge.bin"), "wb") as f:
                f.truncate(4 << 30)

        cases = [
            # what, change to a good client, signing key, package options, exit code, the error line says
            ("a symbolic link", lambda c: os.symlink("script.bat", os.path.join(c, "link.bat")), "k", [], 1,
             "a link"),
            ("a link to a folder", lambda c: os.symlink("bin", os.path.join(c, "bin2")), "k", [], 1, "a link"),
            ("a pipe", lambda c: os.mkfifo(os.path.join(c, "pipe")), "k", [], 1, "a device, pipe or socket"),
            ("a file of 4 GiB", sparse_4gib, "k", [], 1, "4 GiB or more"),
            ("a name Windows cannot hold", extra_file("a?b.txt"), "k", [], 1, "holds a character Windows"),
            ("one name on Windows", extra_file("BIN"), "k", [], 1, "one name on Windows"),
            ("a name that is not UTF-8", lambda c: write(os.path.join(os.fsencode(c), b"caf\xe9.txt"), b""), "k",
             [], 1, "is not UTF-8"),
            ("a line break in NewName", None, "k", ["--new-name", "a\nb"], 1, "[Version] NewName reads back as"),
            ("a Serial below the one in place", None, "k", ["--serial", "4"], 1,
             "--serial 4 is lower than the Serial 5 of the update.cfg in place"),
            ("a public key to sign with", None, "public-only", [], 1, "no PEM private key"),
            ("a package name with a folder", None, "k", ["--name", "a/b.zip"], 2,
             "no package name the installer takes"),
            ("the same name twice", None, "k", ["--extra", "LANQI_FULL_100.zip=" + self.at("good")], 2,
             "two packages are named"),
            ("a number that is none", None, "k", ["--force-update", "1.0"], 2, "--force-update takes a whole number"),
            ("an unknown option", None, "k", ["--colour", "red"], 2, "unknown option --colour"),
        ]
        for what, change, key, args, rc, text in cases:
            with self.subTest(what):
                client = make_client(self.at("client-" + what.replace(" ", "-")))
                if change:
                    change(client)
                result = self.package(client, server, *args, key=key, rc=rc)
                self.assert_one_error_line(result, text)
                for name, data in published.items():
                    self.assertEqual(read(os.path.join(server, "LANQI", name)), data, name)
                leftovers = [n for _, _, names in os.walk(server) for n in names if n.endswith(".part")]
                self.assertEqual(leftovers, [])

    def test_next_serial(self):
        self.keygen()
        client = make_client(self.at("client"))
        server = self.at("server")
        cfg = os.path.join(server, "LANQI", "update.cfg")
        steps = [([], 0, "1"), ([], 0, "2"), (["--serial", "10"], 0, "10"), ([], 0, "11"),
                 (["--serial", "11"], 0, "11"), (["--serial", "3"], 1, "11")]
        for args, rc, serial in steps:
            with self.subTest(args=args, serial=serial):
                self.package(client, server, *args, rc=rc)
                self.assertEqual(cfg_values(cfg)["Serial"], serial)

    def test_sign_a_hand_written_update_cfg(self):
        """A file of the publisher's own, in code page 936 without a mark, signed by `sign`."""
        self.keygen()
        client = make_client(self.at("client"))
        server = self.at("server")
        self.package(client, server)
        folder = os.path.join(server, "LANQI")
        digest = cfg_values(os.path.join(folder, "update.cfg"))["zip_sha256"]
        cfg = os.path.join(folder, "update.cfg")
        text = ("[Update]\r\nAppSize=2\r\nzip_sha256=%s\r\nSerial=3\r\n[Version]\r\nVersion=100\r\n"
                "NewName=%s\r\nzip_packge=lanqi_full_100.zip\r\n" % (digest, NEW_NAME))
        write(cfg, text.encode("gbk"))
        out = self.run_tool("sign", "--key", self.at("k.key.pem"), cfg).stdout
        self.assertIn("update.cfg.sig: signed by key", out)
        self.assert_openssl_accepts(cfg, self.at("k.pub.pem"))
        self.assertIn("ok: Serial: 3", self.verify(server).stdout)

        write(cfg, b"[Update]\r\nAppSize=2\r\n")
        result = self.run_tool("sign", "--key", self.at("k.key.pem"), cfg)
        self.assertIn("has no [Update] Serial", result.stderr)
        self.assertIn("FAIL: Serial: update.cfg has no [Update] Serial", self.verify(server, rc=1).stdout)

    def test_extra_packages_for_type_cfg(self):
        self.keygen()
        server = self.at("server")
        extra_name = "\u6f9c\u542f full (1)+~.zip"
        self.package(make_client(self.at("client")), server,
                     "--extra", extra_name + "=" + make_client(self.at("pro"), client_files(101)))
        values = cfg_values(os.path.join(server, "LANQI", "update.cfg"))
        extra = os.path.join(server, "LANQI", "zip_packge", extra_name)
        self.assertEqual(values[extra_name], hashlib.sha256(read(extra)).hexdigest())

        every = self.verify(server).stdout
        self.assertIn("ok: package %s: SHA-256 matches [Packages] %s" % (extra_name, extra_name), every)
        self.assertIn("ok: package lanqi_full_100.zip: SHA-256 matches zip_sha256", every)
        chosen = self.verify(server, "--type-name", extra_name).stdout
        self.assertNotIn("lanqi_full_100.zip", chosen)
        other = self.verify(server, "--type-name", "other.zip").stdout
        self.assertIn("ok: type.cfg's other.zip: update.cfg gives it no SHA-256; the installer takes "
                      "lanqi_full_100.zip", other)
        os.remove(extra)
        self.assertIn("FAIL: package %s: not on the server" % extra_name, self.verify(server, rc=1).stdout)


class WindowsToolTest(Case):
    """The Windows build under Wine: the same packages as the host's, and its
    verify, with the installer's CNG verifier, takes what either signed."""

    tool = Tool([os.environ.get("LANQI_WINE_RUN", ""), os.environ.get("LANQI_PUBLISH_WINDOWS_TOOL", "")], True)

    def test_keygen_package_verify(self):
        host = host_tool()
        self.keygen("win")
        self.keygen("host", tool=host)
        client = make_client(self.at("client"))
        win_server, host_server = self.at("win-server"), self.at("host-server")
        self.package(client, win_server, key="win")
        self.package(client, host_server, key="host", tool=host)
        for name in ("zip_packge/lanqi_full_100.zip", "update.cfg"):
            self.assertEqual(read(os.path.join(win_server, "LANQI", name)),
                             read(os.path.join(host_server, "LANQI", name)), name)

        for server, keys in ((win_server, "win"), (host_server, "host")):
            self.assertNotIn("FAIL", self.verify(server, keys=keys).stdout)
        self.verify(win_server, keys="win", tool=host)
        self.assert_openssl_accepts(os.path.join(win_server, "LANQI", "update.cfg"), self.at("win.pub.pem"))

        cfg = os.path.join(win_server, "LANQI", "update.cfg")
        write_cfg(cfg, cfg_text(cfg).replace("Version=100", "Version=101"))
        self.assertIn("FAIL: signature: update.cfg does not match its signature",
                      self.verify(win_server, keys="win", rc=1).stdout)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + ["-v"] + sys.argv[1:])
