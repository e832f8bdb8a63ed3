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
of a simulated telephone instead, a scan of 10.0.0.0/24 with 127.0.0.0/24 (and --port), and the
fixed ports 8922 and 9000-9099 with free ones. An address-book server (example.org) is run
with Radicale (CardDAV, plain HTTP) or slapd (LDAP) on 127.0.0.1, when both are installed;
otherwise those examples are left out. A simulated telephone an example starts is stopped after
its block.
"""
import base64
import os
import re
import select
import shutil
import socket
import subprocess
import sys
import tempfile
import termios
import time
import urllib.request

SOURCE, CLI, SIM = sys.argv[1:4]
COMMANDS = ("quillet-cli", "quillet-phone-sim", "curl", "seq")
SAMPLE = os.path.join(SOURCE, "packaging", "examples", "kantoor.qlf")
INSTALLED_SAMPLE = "/usr/share/doc/quillet/examples/kantoor.qlf"
LISTENING_TIMEOUT = 10
LINE_TIMEOUT = 120
PASSWORD = b"geheim"
# A telephone's address in an example; not one end of a range or the start of a block.
TELEPHONE = r"(?<![\d.-])10\.0\.0\.\d+(?![\d/-])"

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


def free_ports(count):
    """The first of count consecutive ports that nothing listens on."""
    for _ in range(200):
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            first = probe.getsockname()[1]
        if first + count > 65535:
            continue
        sockets = []
        try:
            for port in range(first, first + count):
                s = socket.socket()
                sockets.append(s)
                s.bind(("127.0.0.1", port))
            return first
        except OSError:
            continue
        finally:
            for s in sockets:
                s.close()
    raise RuntimeError("no free ports")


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


def wait_for_port(port, proc, what):
    deadline = time.monotonic() + LISTENING_TIMEOUT
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            raise RuntimeError(f"{what} stopped at once")
        with socket.socket() as probe:
            if probe.connect_ex(("127.0.0.1", port)) == 0:
                return
        time.sleep(0.1)
    raise RuntimeError(f"{what} does not listen")


BOOK_USER, BOOK_PASSWORD = "alice", "secret"
CARDS = [("receptie", "Receptie", "200", ""), ("jan", "Jan de Vries", "0201234567", "Klant"),
         ("zoe", "Zo\u00eb Brouwer", "0612345678", "Klant,Leverancier")]
PEOPLE = [("Sanne Bakker", "0201111111"), ("Daan Visser", "0202222222")]


def start_radicale(folder):
    """Radicale with alice's address book of CARDS; the process and its port."""
    os.makedirs(folder)
    port = free_ports(1)
    with open(os.path.join(folder, "users"), "w") as f:
        f.write(f"{BOOK_USER}:{BOOK_PASSWORD}\n")
    with open(os.path.join(folder, "config"), "w") as f:
        f.write(f"[server]\nhosts = 127.0.0.1:{port}\n[auth]\ntype = htpasswd\n"
                f"htpasswd_filename = {folder}/users\nhtpasswd_encryption = plain\n"
                f"[storage]\nfilesystem_folder = {folder}/collections\n"
                "[rights]\ntype = owner_only\n[web]\ntype = none\n[logging]\nlevel = warning\n")
    proc = subprocess.Popen(["radicale", "--config", os.path.join(folder, "config")],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for_port(port, proc, "radicale")
    login = base64.b64encode(f"{BOOK_USER}:{BOOK_PASSWORD}".encode()).decode()

    def send(method, path, body, kind):
        request = urllib.request.Request(f"http://127.0.0.1:{port}{path}", data=body.encode(),
                                         method=method,
                                         headers={"Authorization": "Basic " + login,
                                                  "Content-Type": kind})
        urllib.request.urlopen(request).close()

    book = f"/{BOOK_USER}/kantoor/"
    send("MKCOL", book, '<?xml version="1.0" encoding="utf-8"?><mkcol xmlns="DAV:" '
         'xmlns:C="urn:ietf:params:xml:ns:carddav"><set><prop><resourcetype><collection/>'
         "<C:addressbook/></resourcetype></prop></set></mkcol>", "application/xml")
    for uid, name, number, categories in CARDS:
        card = (f"BEGIN:VCARD\r\nVERSION:3.0\r\nUID:{uid}\r\nFN:{name}\r\nN:{name};;;;\r\n"
                f"TEL;TYPE=WORK:{number}\r\n"
                + (f"CATEGORIES:{categories}\r\n" if categories else "") + "END:VCARD\r\n")
        send("PUT", f"{book}{uid}.vcf", card, "text/vcard")
    return proc, port


def start_slapd(folder):
    """slapd holding PEOPLE under ou=people,dc=example,dc=org; the process and its port."""
    os.makedirs(os.path.join(folder, "db"))
    port = free_ports(1)
    with open(os.path.join(folder, "slapd.conf"), "w") as f:
        f.write("include /etc/ldap/schema/core.schema\ninclude /etc/ldap/schema/cosine.schema\n"
                "include /etc/ldap/schema/inetorgperson.schema\n"
                f"pidfile {folder}/slapd.pid\nmodulepath /usr/lib/ldap\nmoduleload back_mdb\n"
                'database mdb\nmaxsize 10485760\nsuffix "dc=example,dc=org"\n'
                'rootdn "cn=admin,dc=example,dc=org"\nrootpw admin\n'
                f"directory {folder}/db\naccess to * by * read\n")
    address = f"ldap://127.0.0.1:{port}/"
    proc = subprocess.Popen(["slapd", "-f", os.path.join(folder, "slapd.conf"), "-h", address,
                             "-d", "0"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for_port(port, proc, "slapd")
    ldif = ("dn: dc=example,dc=org\nobjectClass: dcObject\nobjectClass: organization\n"
            "o: Example\ndc: example\n\n"
            "dn: ou=people,dc=example,dc=org\nobjectClass: organizationalUnit\nou: people\n\n")
    for name, number in PEOPLE:
        ldif += (f"dn: cn={name},ou=people,dc=example,dc=org\nobjectClass: inetOrgPerson\n"
                 f"cn: {name}\nsn: {name}\ntelephoneNumber: {number}\n\n")
    subprocess.run(["ldapadd", "-x", "-H", address, "-D", "cn=admin,dc=example,dc=org", "-w",
                    "admin"], input=ldif.encode(), check=True, stdout=subprocess.DEVNULL)
    return proc, port


class Loopback:
    """Where an example's addresses and ports go instead."""

    def __init__(self, telephones, radicale=None, slapd=None):
        self.telephones = telephones  # "10.0.0.5" -> "127.0.0.1:PORT"
        self.radicale = radicale      # its port, or None without the servers
        self.slapd = slapd
        self.single = free_ports(1)
        self.group = free_ports(100)
        self.scan_port = telephones["10.0.0.5"].rsplit(":", 1)[1]

    def apply(self, line):
        line = line.replace(INSTALLED_SAMPLE, SAMPLE)
        # The README names the sample by its place in the repository too.
        line = re.sub(r"(?<![\w/])packaging/examples/kantoor\.qlf", SAMPLE, line)
        if self.radicale:
            # The server's root: the current user's address books are found from there.
            line = re.sub(r"https://(\w+@)?[\w.]+\.example\.org/[^\s]*",
                          lambda m: f"http://{m.group(1) or ''}127.0.0.1:{self.radicale}/", line)
            line = re.sub(r"ldap://ldap\.example\.org/", f"ldap://127.0.0.1:{self.slapd}/", line)
        line = re.sub(r"\b8922\b", str(self.single), line)
        line = re.sub(r"\b90(\d\d)\b", lambda m: str(self.group + int(m.group(1))), line)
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
                line = loopback.apply(text)
                if command_of(line) == "quillet-phone-sim":
                    line = re.sub(r"\s+#\s.*$", "", line).rstrip().removesuffix("&").rstrip()
                    m = re.search(r"--count\s+(\d+)", line)
                    sims.append(start_sim(line, env, work, int(m.group(1)) if m else 1)[0])
                    ran.append(where)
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
            proc, radicale = start_radicale(os.path.join(tmp, "radicale"))
            servers.append(proc)
            proc, slapd = start_slapd(os.path.join(tmp, "slapd"))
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
