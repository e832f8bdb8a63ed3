# SPDX-License-Identifier: GPL-3.0-or-later
"""Real servers for Python tests, on loopback ports the system chooses: Radicale (CardDAV) and
slapd (LDAP), and the ports a process listens on, read from /proc (also for shell scripts:
test_servers.py listening PID)."""
import base64
import os
import socket
import subprocess
import time
import urllib.request

LISTENING_TIMEOUT = 10


def listening_addresses(pid):
    """The IPv4 "ADDRESS:PORT" process pid listens on, in the order of its descriptors."""
    inodes = []
    for fd in sorted(os.listdir(f"/proc/{pid}/fd"), key=int):
        try:
            target = os.readlink(f"/proc/{pid}/fd/{fd}")
        except OSError:
            continue
        if target.startswith("socket:["):
            inodes.append(target[8:-1])
    listening = {}
    with open("/proc/net/tcp", encoding="ascii") as f:
        for row in f.readlines()[1:]:
            fields = row.split()
            if fields[3] == "0A":  # LISTEN
                address, port = fields[1].split(":")
                # The address is four bytes in the machine's (little-endian) order.
                ip = ".".join(str(int(address[i:i + 2], 16)) for i in (6, 4, 2, 0))
                listening[fields[9]] = f"{ip}:{int(port, 16)}"
    return [listening[i] for i in inodes if i in listening]


def listening_ports(pid):
    """The loopback TCP ports process pid listens on, in the order of its descriptors."""
    return [int(a.rsplit(":", 1)[1]) for a in listening_addresses(pid)]


def system_port():
    """A port the system has just handed out; for servers that cannot take port 0 themselves."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for_listening(proc, what):
    """The ports a server process listens on, once it listens."""
    deadline = time.monotonic() + LISTENING_TIMEOUT
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            raise RuntimeError(f"{what} stopped at once")
        ports = listening_ports(proc.pid)
        if ports:
            return ports
        time.sleep(0.1)
    raise RuntimeError(f"{what} does not listen")


def start_radicale(folder, user, password, cards):
    """Radicale on 127.0.0.1 with user's address book /USER/kantoor/ holding cards (uid, name,
    number, categories); the process and its port."""
    os.makedirs(folder)
    with open(os.path.join(folder, "users"), "w") as f:
        f.write(f"{user}:{password}\n")
    with open(os.path.join(folder, "config"), "w") as f:
        f.write("[server]\nhosts = 127.0.0.1:0\n[auth]\ntype = htpasswd\n"
                f"htpasswd_filename = {folder}/users\nhtpasswd_encryption = plain\n"
                f"[storage]\nfilesystem_folder = {folder}/collections\n"
                "[rights]\ntype = owner_only\n[web]\ntype = none\n[logging]\nlevel = warning\n")
    proc = subprocess.Popen(["radicale", "--config", os.path.join(folder, "config")],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    port = wait_for_listening(proc, "radicale")[0]
    login = base64.b64encode(f"{user}:{password}".encode()).decode()

    def send(method, path, body, kind):
        request = urllib.request.Request(f"http://127.0.0.1:{port}{path}", data=body.encode(),
                                         method=method,
                                         headers={"Authorization": "Basic " + login,
                                                  "Content-Type": kind})
        urllib.request.urlopen(request).close()

    book = f"/{user}/kantoor/"
    send("MKCOL", book, '<?xml version="1.0" encoding="utf-8"?><mkcol xmlns="DAV:" '
         'xmlns:C="urn:ietf:params:xml:ns:carddav"><set><prop><resourcetype><collection/>'
         "<C:addressbook/></resourcetype></prop></set></mkcol>", "application/xml")
    for uid, name, number, categories in cards:
        card = (f"BEGIN:VCARD\r\nVERSION:3.0\r\nUID:{uid}\r\nFN:{name}\r\nN:{name};;;;\r\n"
                f"TEL;TYPE=WORK:{number}\r\n"
                + (f"CATEGORIES:{categories}\r\n" if categories else "") + "END:VCARD\r\n")
        send("PUT", f"{book}{uid}.vcf", card, "text/vcard")
    return proc, port


def start_slapd(folder, people):
    """slapd on 127.0.0.1 holding people (name, number) under ou=people,dc=example,dc=org,
    readable without a login; the process and its port."""
    os.makedirs(os.path.join(folder, "db"))
    with open(os.path.join(folder, "slapd.conf"), "w") as f:
        f.write("include /etc/ldap/schema/core.schema\ninclude /etc/ldap/schema/cosine.schema\n"
                "include /etc/ldap/schema/inetorgperson.schema\n"
                f"pidfile {folder}/slapd.pid\nmodulepath /usr/lib/ldap\nmoduleload back_mdb\n"
                'database mdb\nmaxsize 10485760\nsuffix "dc=example,dc=org"\n'
                'rootdn "cn=admin,dc=example,dc=org"\nrootpw admin\n'
                f"directory {folder}/db\naccess to * by * read\n")
    # slapd reads port 0 as LDAP's own port 389, so it is given a port the system has just
    # handed out; a connection elsewhere may take that port before slapd binds it, and slapd
    # then ends at once: it is given another.
    for _ in range(5):
        port = system_port()
        address = f"ldap://127.0.0.1:{port}/"
        proc = subprocess.Popen(["slapd", "-f", os.path.join(folder, "slapd.conf"), "-h",
                                 address, "-d", "0"], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            wait_for_listening(proc, "slapd")
            break
        except RuntimeError:
            if proc.poll() is None:
                raise
    else:
        raise RuntimeError("slapd did not start")
    ldif = ("dn: dc=example,dc=org\nobjectClass: dcObject\nobjectClass: organization\n"
            "o: Example\ndc: example\n\n"
            "dn: ou=people,dc=example,dc=org\nobjectClass: organizationalUnit\nou: people\n\n")
    for name, number in people:
        ldif += (f"dn: cn={name},ou=people,dc=example,dc=org\nobjectClass: inetOrgPerson\n"
                 f"cn: {name}\nsn: {name}\ntelephoneNumber: {number}\n\n")
    subprocess.run(["ldapadd", "-x", "-H", address, "-D", "cn=admin,dc=example,dc=org", "-w",
                    "admin"], input=ldif.encode(), check=True, stdout=subprocess.DEVNULL)
    return proc, port


if __name__ == "__main__":
    # For shell scripts: test_servers.py listening PID prints the "ADDRESS:PORT" PID listens on,
    # one a line, in the order of its descriptors.
    import sys
    if len(sys.argv) == 3 and sys.argv[1] == "listening":
        print("\n".join(listening_addresses(int(sys.argv[2]))))
    else:
        sys.exit("usage: test_servers.py listening PID")
