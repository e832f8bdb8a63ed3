#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the command examples of README.md, the manual pages and the systemd example, as
written, against simulated telephones on 127.0.0.1, so that an example that breaks fails the
suite.

usage: examples_test.py SOURCE_DIR QUILLET_CLI QUILLET_PHONE_SIM

Examples are the lines of README.md's ```sh blocks and the tab-indented lines of the manual
pages' EXAMPLES sections, and the ExecStart line of the systemd example (%h: the home folder),
whose command is quillet-cli, quillet-phone-sim, curl or seq. The
telephone addresses 10.0.0.N they use stand for real telephones: each is run with the address
of a simulated telephone instead, a scan of 10.0.0.0/24 with 127.0.0.0/24 (and --port). A
simulated telephone an example starts on a fixed port (8922, 9000...) is started on port 0
instead, each of its telephones on a port the system chooses, and the example's ports stand for
those in the rest of its block ("seq 9000 9029" for the list of them); it is stopped after its
block. An address-book server (example.org) is run with Radicale (CardDAV, plain HTTP) or slapd
(LDAP) on 127.0.0.1, when both are installed; otherwise those examples are left out.
"""
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from test_servers import start_radicale, start_slapd  # noqa: E402

SOURCE, CLI, SIM = sys.argv[1:4]
COMMANDS = ("quillet-cli", "quillet-phone-sim", "curl", "seq")
SAMPLE = os.path.join(SOURCE, "packaging", "examples", "kantoor.qlf")
INSTALLED_SAMPLE = "/usr/share/doc/quillet/examples/kantoor.qlf"
LISTENING_TIMEOUT = 10
LINE_TIMEOUT = 120
PASSWORD = b"geheim"
# A telephone's address in an example; not one end of a range or the start of a block.
TELEPHONE = r"(?<![\d.-])10\.0\.0\.\d+(?![\d/-])"
# A fixed port in an example: the simulated telephone's own, or a group's from 9000 on.
FIXED_PORT = r"\b(8922|90\d\d)\b"

failures = []
ran = []  # where each example that ran is written


def readme_blocks(path):
    blocks, block = [], None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if block is None and line.strip() == "```sh":
                block = []
            elif block is not None and line.startswith("```"):
                blocks.append(block)
                block = None
            elif block is not None:
                block.append((f"{os.path.basename(path)}:{number}", line))
    return blocks


def service_blocks(path, home):
    """A systemd unit's ExecStart line, with %h as the home folder and the program on PATH."""
    blocks = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if line.startswith("ExecStart="):
                command = line.strip().removeprefix("ExecStart=").replace("%h", home)
                command = re.sub(r"^/usr/bin/", "", command)
                blocks.append([(f"{os.path.basename(path)}:{number}", command)])
    return blocks


def man_blocks(path):
    """The EXAMPLES section's tab-indented lines; scdoc's "++" joins the lines that follow."""
    blocks, block, inside, joined = [], None, False, False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line.startswith("# "):
                inside = line == "# EXAMPLES"
                continue
            if not inside:
                continue
            where = f"{os.path.basename(path)}:{number}"
            if line.startswith("\t") or joined:
                if block is None:
                    block = []
                    blocks.append(block)
                joined = line.endswith("++")
                block.append((where, line.strip().removesuffix("++").replace("\\*", "*")))
            else:
                block = None
    return blocks


def start_sim(command, env, cwd, count):
    """Starts a simulated telephone command (a shell line) and waits until all of its count
    telephones listen; their addresses."""
    proc = subprocess.Popen(["bash", "-c", "exec " + command], cwd=cwd, env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    addresses = []
    deadline = time.monotonic() + LISTENING_TIMEOUT
    while len(addresses) < count and time.monotonic() < deadline:
        line = proc.stdout.readline()
        if not line:
            break
        m = re.search(r"Listening on (?:http://)?(\S+?)/?$", line.strip())
        if m:
            addresses.append(m.group(1))
    if len(addresses) < count:
        proc.kill()
        proc.wait()
        raise RuntimeError(f"{command}: {len(addresses)} of {count} telephones listen")
    # Its further lines are not read: they go nowhere.
    proc.stdout.close()
    return proc, addresses


def stop(procs):
    for proc in procs:
        proc.terminate()
    for proc in procs:
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def run_line(line, env, cwd):
    """Runs a shell line with a terminal as standard input, typing the password when the line
    asks for one there; its exit status and standard error."""
    master, slave = os.openpty()
    with tempfile.TemporaryFile() as out:
        proc = subprocess.Popen(["bash", "-c", line], cwd=cwd, env=env, stdin=slave, stdout=out,
                                stderr=subprocess.PIPE)
        os.close(slave)
        err, typed = b"", False
        deadline = time.monotonic() + LINE_TIMEOUT
        fd = proc.stderr.fileno()
        try:
            while time.monotonic() < deadline:
                if not select.select([fd], [], [], 0.1)[0]:
                    continue
                chunk = os.read(fd, 65536)
                if not chunk:
                    break
                err += chunk
                if not typed and b"Password for " in err:
                    # Typed once the echo is off: switching it off drops what was typed ahead.
                    while (termios.tcgetattr(master)[3] & termios.ECHO
                           and time.monotonic() < deadline):
                        time.sleep(0.01)
                    os.write(master, PASSWORD + b"\n")
                    typed = True
            else:
                proc.kill()
                err += b"\n(timed out)"
        finally:
            proc.wait()
            proc.stderr.close()
            os.close(master)
    return proc.returncode, err


def command_of(line):
    """The command word of a line, after any VARIABLE=value words."""
    for word in line.split():
        if not re.fullmatch(r"[A-Z_]+=\S*", word):
            return word
    return ""


def runnable(line, servers=True):
    """An example this test runs: a command of Quillet's, or one used with it; one that reads
    an address-book server (example.org) only with the servers."""
    return (not line.lstrip().startswith("#") and command_of(line) in COMMANDS
            and (servers or "example.org" not in line))


BOOK_USER, BOOK_PASSWORD = "alice", "secret"
CARDS = [("receptie", "Receptie", "200", ""), ("jan", "Jan de Vries", "0201234567", "Klant"),
         ("zoe", "Zo\u00eb Brouwer", "0612345678", "Klant,Leverancier")]
PEOPLE = [("Sanne Bakker", "0201111111"), ("Daan Visser", "0202222222")]


class Loopback:
    """Where an example's addresses and ports go instead."""

    def __init__(self, telephones, radicale=None, slapd=None):
        self.telephones = telephones  # "10.0.0.5" -> "127.0.0.1:PORT"
        self.radicale = radicale      # its port, or None without the servers
        self.slapd = slapd
        self.ports = {}               # an example's fixed port -> the port its telephone took
        self.scan_port = telephones["10.0.0.5"].rsplit(":", 1)[1]

    def port(self, example_port):
        if example_port not in self.ports:
            raise RuntimeError(f"no telephone of the block listens on port {example_port}")
        return str(self.ports[example_port])

    def started(self, line, addresses):
        """Records the ports a simulated telephone line on a fixed port took instead."""
        m = re.search(r"--port\s+(\d+)", line)
        if m and m.group(1) != "0":
            for i, address in enumerate(addresses):
                self.ports[int(m.group(1)) + i] = int(address.rsplit(":", 1)[1])

    def apply(self, line):
        line = line.replace(INSTALLED_SAMPLE, SAMPLE)
        # The README names the sample by its place in the repository too.
        line = re.sub(r"(?<![\w/])packaging/examples/kantoor\.qlf", SAMPLE, line)
        if self.radicale:
            # The server's root: the current user's address books are found from there.
            line = re.sub(r"https://(\w+@)?[\w.]+\.example\.org/[^\s]*",
                          lambda m: f"http://{m.group(1) or ''}127.0.0.1:{self.radicale}/", line)
            line = re.sub(r"ldap://ldap\.example\.org/", f"ldap://127.0.0.1:{self.slapd}/", line)
        line = re.sub(r"\bseq (\d+) (\d+)\b", lambda m: "printf '%s\\n' " + " ".join(
            self.port(p) for p in range(int(m.group(1)), int(m.group(2)) + 1)), line)
        line = re.sub(FIXED_PORT, lambda m: self.port(int(m.group(0))), line)
        if re.search(r"\bscan\b", line):
            line = re.sub(r"\b10\.0\.0\.0/24\b", "127.0.0.0/24", line)
            line = re.sub(r"\b10\.0\.0\.(\d+)-10\.0\.0\.(\d+)\b", r"127.0.0.\1-127.0.0.\2", line)
            line = re.sub(r"^(\s*quillet-cli)\b", r"\1 --port " + self.scan_port, line)
        return re.sub(TELEPHONE, lambda m: self.telephones[m.group(0)], line)


def prepare_list(path, loopback):
    with open(path, "w") as f:
        f.write(f"{loopback.telephones['10.0.0.5']}   # receptie\n"
                f"{loopback.telephones['10.0.0.6']}\n")


def prepare(work, loopback):
    """The files the examples take as the reader's own."""
    os.makedirs(work)
    prepare_list(os.path.join(work, "phones.txt"), loopback)
    for name in ("office.qlf", "phonebook.qlf", "a.qlf", "new.qlf", "backup.qlf"):
        shutil.copy(SAMPLE, os.path.join(work, name))
    subprocess.run([CLI, "--quiet", "load", SAMPLE, "export", os.path.join(work, "team.vcf")],
                   check=True)
    subprocess.run([CLI, "--quiet", "load", SAMPLE, "export",
                    os.path.join(work, "contacts.csv")], check=True)


def run_blocks(blocks, loopback, env, work, with_servers):
    for block in blocks:
        sims = []
        try:
            for where, text in block:
                if not runnable(text, with_servers):
                    continue
                if command_of(text) == "quillet-phone-sim":
                    line = re.sub(r"\s+#\s.*$", "", text).rstrip().removesuffix("&").rstrip()
                    line = loopback.apply(re.sub(r"--port\s+\d+", "--port 0", line))
                    m = re.search(r"--count\s+(\d+)", line)
                    proc, addresses = start_sim(line, env, work, int(m.group(1)) if m else 1)
                    sims.append(proc)
                    loopback.started(text, addresses)
                    ran.append(where)
                    continue
                try:
                    line = loopback.apply(text)
                except RuntimeError as e:
                    failures.append(f"{where}: {text}\n  {e}")
                    continue
                status, err = run_line(line, env, work)
                ran.append(where)
                # diff tells by its status whether the two differ.
                allowed = (0, 1) if re.search(r"\bdiff\b", line) else (0,)
                if status not in allowed:
                    failures.append(f"{where}: {text}\n  ran: {line}\n  status {status}\n  "
                                    + err.decode(errors="replace").strip()[-2000:])
        finally:
            stop(sims)
            loopback.ports = {}


def main():
    tmp = tempfile.mkdtemp(prefix="quillet-examples-")
    servers = []
    try:
        home = os.path.join(tmp, "home")
        os.makedirs(home)
        netrc = os.path.join(home, ".netrc")
        with open(netrc, "w") as f:
            # The address book's login; the simulated telephones ask for none.
            f.write(f"machine 127.0.0.1 login {BOOK_USER} password {BOOK_PASSWORD}\n")
        os.chmod(netrc, 0o600)
        env = dict(os.environ)
        for name in ("QUILLET_PASSWORD", "QUILLET_ADDRESSBOOK_PASSWORD", "QUILLET_HISTORY_KEEP"):
            env.pop(name, None)
        env.update({
            "PATH": os.pathsep.join([os.path.dirname(CLI), os.path.dirname(SIM),
                                     os.environ.get("PATH", "")]),
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "LC_ALL": "C.UTF-8",
        })
        sources = [("README.md", readme_blocks(os.path.join(SOURCE, "README.md")))]
        man = os.path.join(SOURCE, "packaging", "man")
        for page in sorted(os.listdir(man)):
            sources.append((page, man_blocks(os.path.join(man, page))))
        systemd = os.path.join(SOURCE, "packaging", "systemd")
        for unit in sorted(os.listdir(systemd)):
            if unit.endswith(".service"):
                sources.append((unit, service_blocks(os.path.join(systemd, unit), home)))
        with_servers = all(shutil.which(p) for p in ("radicale", "slapd", "ldapadd"))
        if not with_servers:
            print("radicale, slapd or ldapadd missing: address-book examples not run")
        text = "\n".join(t for _, blocks in sources for block in blocks for _, t in block
                         if runnable(t, with_servers))
        names = sorted(set(re.findall(TELEPHONE, text)) | {"10.0.0.5"},
                       key=lambda a: int(a.rsplit(".", 1)[1]))
        telephones, addresses = start_sim(f"'{SIM}' --count {len(names)}", env, tmp, len(names))
        servers.append(telephones)
        radicale = slapd = None
        if with_servers:
            proc, radicale = start_radicale(os.path.join(tmp, "radicale"), BOOK_USER,
                                            BOOK_PASSWORD, CARDS)
            servers.append(proc)
            proc, slapd = start_slapd(os.path.join(tmp, "slapd"), PEOPLE)
            servers.append(proc)
        loopback = Loopback(dict(zip(names, addresses)), radicale, slapd)
        # The list the scheduled example writes to.
        os.makedirs(os.path.join(home, ".config", "quillet"))
        prepare_list(os.path.join(home, ".config", "quillet", "phones.txt"), loopback)
        for name, blocks in sources:
            if not blocks:
                continue
            work = os.path.join(tmp, "work-" + name)
            prepare(work, loopback)
            run_blocks(blocks, loopback, env, work, with_servers)
    finally:
        stop(servers)
        shutil.rmtree(tmp, ignore_errors=True)
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{len(failures)} of {len(ran)} examples failed" if failures
          else f"every example ran: {len(ran)} of " + ", ".join(sorted({w.split(':')[0] for w in ran})))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
