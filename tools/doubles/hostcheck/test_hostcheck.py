"""The host check against a fake host: a clean run passes; a run that writes into a watched folder or
leaves a folder in /tmp or in its own TMPDIR fails and names what it left."""
import os
import pwd
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hostcheck.py")


class HostCheck(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = os.path.join(self.dir.name, "host")
        for d in ("var/log", "var/lib/snmp", "etc/snmp", "orvanta", "tmp"):
            os.makedirs(os.path.join(self.root, d))
        self.write("etc/snmp/snmpd.conf", "com2sec a b c\n")
        self.write("var/log/messages", "boot\n")
        os.makedirs(os.path.join(self.root, "tmp", "older"))
        # The user's home: a compiler cache that builds beside the tests fill, settings of other tools.
        self.home = os.path.join(self.dir.name, "home", "user")
        for d in (".cache/orvanta-ccache/0", ".config/git"):
            os.makedirs(os.path.join(self.home, d))
        self.state = os.path.join(self.dir.name, "state.json")
        self.run_tmp = os.path.join(self.dir.name, "run-tmp")
        self.run_home = os.path.join(self.dir.name, "run-home")
        os.makedirs(os.path.join(self.run_home, ".anthy"))
        self.assertEqual(0, self.check("snapshot", "--root", self.root, "--run-tmp", self.run_tmp, "--home", self.home,
                                       "--run-home", self.run_home).returncode)

    def tearDown(self):
        self.dir.cleanup()

    def write(self, rel, text, mode="w"):
        with open(os.path.join(self.root, rel), mode) as f:
            f.write(text)

    def check(self, mode, *extra, env=None):
        if env is None:  # strict, whatever the run around the self-test asks for
            env = {k: v for k, v in os.environ.items() if k != "ORVANTA_HOSTCHECK"}
        return subprocess.run([sys.executable, CHECK, mode, self.state, *extra], capture_output=True, text=True,
                              env=env)

    def assertFailsWith(self, line):
        r = self.check("compare")
        self.assertEqual(1, r.returncode, r.stdout)
        self.assertIn(line, r.stdout.splitlines())

    def test_untouched_host_passes(self):
        r = self.check("compare")
        self.assertEqual(0, r.returncode, r.stdout)

    def test_a_new_log_file_fails(self):
        self.write("var/log/j4_ope.log", "line\n")
        self.assertFailsWith("  created: /var/log/j4_ope.log")

    def test_an_appended_log_fails(self):
        self.write("var/log/messages", "more\n", "a")
        self.assertFailsWith("  changed: /var/log/messages")

    def test_a_replaced_configuration_fails(self):
        # same size, replaced by rename: a new file in the old one's place
        tmp = os.path.join(self.root, "etc/snmp/.snmpd.conf.new")
        with open(tmp, "w") as f:
            f.write("com2sec x y z\n")
        os.rename(tmp, os.path.join(self.root, "etc/snmp/snmpd.conf"))
        self.assertFailsWith("  changed: /etc/snmp/snmpd.conf")

    def test_snmp_state_on_the_host_fails(self):
        os.makedirs(os.path.join(self.root, "var/lib/snmp/cert_indexes"))
        self.assertFailsWith("  created: /var/lib/snmp/cert_indexes")

    def test_a_data_root_on_the_host_fails(self):
        os.makedirs(os.path.join(self.root, "orvanta/defaultuser"))
        self.assertFailsWith("  created: /orvanta/defaultuser")

    def test_a_media_folder_that_appears_fails(self):
        os.makedirs(os.path.join(self.root, "media"))
        self.assertFailsWith("  created: /media")

    def test_a_folder_left_in_tmp_fails_and_files_and_older_folders_do_not(self):
        self.write("tmp/a-file", "x")
        self.assertEqual(0, self.check("compare").returncode)
        os.makedirs(os.path.join(self.root, "tmp", "qvroot.AbC123"))
        self.assertFailsWith("  folder left in /tmp: /tmp/qvroot.AbC123")

    def test_anything_left_in_the_runs_tmpdir_fails(self):
        os.makedirs(os.path.join(self.run_tmp, "qvroot.XyZ"))
        self.assertFailsWith("  left in the run's TMPDIR: " + os.path.join(self.run_tmp, "qvroot.XyZ"))

    def test_report_mode_lists_without_failing(self):
        self.write("var/log/j4_ope.log", "line\n")
        env = dict(os.environ, ORVANTA_HOSTCHECK="report")
        r = self.check("compare", env=env)
        self.assertEqual(0, r.returncode, r.stdout)
        self.assertIn("  created: /var/log/j4_ope.log", r.stdout.splitlines())

    def test_what_programs_keep_in_the_users_home_fails(self):
        for rel, made in ((".cache/mesa_shader_cache/index", ".cache/mesa_shader_cache"),
                          (".anthy/last-record2_default.utf8", ".anthy"),
                          (".config/git/config", ".config/git/config")):
            os.makedirs(os.path.dirname(os.path.join(self.home, rel)), exist_ok=True)
            with open(os.path.join(self.home, rel), "w") as f:
                f.write("x")
            self.assertFailsWith("  created: " + os.path.join(self.home, made))

    def test_the_compiler_cache_in_the_home_is_not_watched(self):
        with open(os.path.join(self.home, ".cache/orvanta-ccache/0/stats"), "w") as f:
            f.write("1")
        r = self.check("compare")
        self.assertEqual(0, r.returncode, r.stdout)

    def test_the_runs_home_starts_with_only_its_empty_xdg_folders(self):
        found = sorted(os.path.relpath(os.path.join(d, n), self.run_home)
                       for d, dirs, files in os.walk(self.run_home) for n in dirs + files)
        self.assertEqual([".cache", ".config", ".local", os.path.join(".local", "share")], found)

    def test_the_tests_get_a_home_of_the_runs_own(self):
        # Every test of the run (this one too) gets it from CTest: not the account's home, with the
        # caches and settings below it.
        if "HOSTCHECK_RUN_HOME" not in os.environ:
            self.skipTest("run outside CTest")
        home = os.environ["HOSTCHECK_RUN_HOME"]
        self.assertEqual(home, os.environ.get("HOME"))
        self.assertNotEqual(os.path.realpath(pwd.getpwuid(os.getuid()).pw_dir), os.path.realpath(home))
        for var, below in (("XDG_CACHE_HOME", ".cache"), ("XDG_CONFIG_HOME", ".config"),
                           ("XDG_DATA_HOME", ".local/share"), ("MESA_SHADER_CACHE_DIR", ".cache/mesa_shader_cache")):
            self.assertEqual(os.path.join(home, below), os.environ.get(var), var)

    def test_unknown_words_are_refused(self):
        self.assertEqual(2, self.check("compare", "--bogus").returncode)


if __name__ == "__main__":
    unittest.main()
