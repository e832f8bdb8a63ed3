#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Address books from quillet-cli.exe under Wine, against Linux servers on 127.0.0.1:
#   scripts/windows/addressbook-test.sh QUILLET_CLI_EXE WORK_DIR
# CardDAV over https from Radicale with a test CA of its own, made trusted with --cacert:
# discovery from the server's root (addressed by IP address, as telephones are, and by name), the
# sync token on the second run, a category, the shrink brake; a certificate that does not verify
# against the CA given, and one that names another address, in plain words. Without --cacert
# Schannel checks the certificate itself, and Wine's Schannel takes any: that is not tried.
# LDAP through wldap32 from slapd: anonymously without a login (this PC is in no domain), a
# simple bind with the netrc login (warned of in clear), StartTLS by the option and by the
# address's extension before the bind; a wrong password in plain words; the failures' kinds
# (addressbook_windows_tests.exe, beside QUILLET_CLI_EXE); one page without end
# from LDAP_PAGE_SERVER (tests/addressbook/ldap_page_server_main.cpp) abandoned at the bound.
# Answers come compressed as on Linux: no more bytes than the Linux quillet-cli (LINUX_CLI) moves
# for the same book.
#   scripts/windows/addressbook-test.sh QUILLET_CLI_EXE WORK_DIR LDAP_PAGE_SERVER LINUX_CLI
# The caller provides WINEPREFIX (and a HOME of the test run). Every wait is bounded.
set -euo pipefail
cli="$1" work="$2" page_server="$3" linux_cli="$4"
mkdir -p "$work"
# shellcheck source=scripts/windows/bounds.sh
. "$(dirname "$0")/bounds.sh"
fail() {
  echo "address-book test: FAILED: $*" >&2
  exit 1
}
# The "ADDRESS:PORT" a process listens on, read from /proc: servers here listen on port 0.
listening() { python3 "$(dirname "$0")/../../tests/support/test_servers.py" listening "$1"; }
# A port the system has just handed out, for slapd, which reads port 0 as 389.
system_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
# run NAME ARGS...: quillet-cli.exe ARGS, its output in WORK/NAME.out and .err, its status echoed.
run() {
  local name="$1" status=0
  shift
  QUILLET_ADDRESSBOOK_PASSWORD=secret bounded_wine "$cli" "$@" >"$work/$name.out" \
    2>"$work/$name.err" || status=$?
  echo "$status"
}
entries() { tr -d '\r' <"$work/$1.out" | cut -d';' -f2- | grep -av '^;$' || true; }
expect_err() { grep -qF -- "$2" "$work/$1.err" || fail "$1: no \"$2\" in: $(cat "$work/$1.err")"; }

# A CA of the test's own and localhost's certificate signed by it.
printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\n' >"$work/san.ext"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout "$work/ca.key" \
  -out "$work/ca.pem" -days 2 -subj "/CN=Quillet Test CA" 2>/dev/null
openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout "$work/server.key" \
  -out "$work/server.csr" -subj /CN=localhost 2>/dev/null
openssl x509 -req -in "$work/server.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" \
  -CAcreateserial -out "$work/server.pem" -days 2 -extfile "$work/san.ext" 2>/dev/null
ca="$(winpath "$work/ca.pem")"
# Another CA, which signed nothing the server shows.
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout "$work/other.key" \
  -out "$work/other.pem" -days 2 -subj "/CN=Another CA" 2>/dev/null

# --- CardDAV: Radicale over https --------------------------------------------------------------
htpasswd -b -c -m "$work/users" alice secret 2>/dev/null
cat >"$work/radicale.conf" <<CONF
[server]
hosts = 127.0.0.1:0, 127.0.0.2:0
ssl = True
certificate = $work/server.pem
key = $work/server.key
[auth]
type = htpasswd
htpasswd_filename = $work/users
htpasswd_encryption = md5
[storage]
filesystem_folder = $work/collections
[rights]
type = owner_only
[web]
type = none
[logging]
level = warning
CONF
HOME="$work" radicale --config "$work/radicale.conf" >"$work/radicale.log" 2>&1 &
radicale=$!
track $radicale
# A port of its own for each address, chosen by the system.
both_listen() { [ "$(listening "$radicale" | wc -l)" -eq 2 ]; }
wait_for 20 both_listen || fail "Radicale did not listen: $(cat "$work/radicale.log")"
port="$(listening "$radicale" | sed -n 's/^127\.0\.0\.1://p')"
other_port="$(listening "$radicale" | sed -n 's/^127\.0\.0\.2://p')"
base="https://127.0.0.1:$port"
dav() { curl -sf --cacert "$work/ca.pem" -u alice:secret "$@"; }
wait_for 20 dav -o /dev/null -X PROPFIND -H 'Depth: 0' "$base/alice/" || fail "Radicale did not start"
book='<?xml version="1.0" encoding="utf-8"?><mkcol xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav"><set><prop><resourcetype><collection/><C:addressbook/></resourcetype></prop></set></mkcol>'
card() { # UID NAME NUMBER [CATEGORIES]
  printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%s\r\nFN:%s\r\nN:%s;;;;\r\nTEL;TYPE=WORK:%s\r\n' \
    "$1" "$2" "$2" "$3"
  [ -z "${4:-}" ] || printf 'CATEGORIES:%s\r\n' "$4"
  printf 'END:VCARD\r\n'
}
put() { card "${@:2}" | dav -o /dev/null -X PUT -H 'Content-Type: text/vcard' --data-binary @- "$base$1"; }
dav -o /dev/null -X MKCOL --data "$book" "$base/alice/work/"
dav -o /dev/null -X MKCOL --data "$book" "$base/alice/private/"
put /alice/work/zoe.vcf zoe "Zoë Zwart" "+31 (0)20 555-0101"
put /alice/work/anna.vcf anna "anna Smit" "020 555 0102" Sales
put /alice/work/ben.vcf ben "Ben & Co" "020-5550103" "sales,Klant"
put /alice/private/bert.vcf bert Bert "06 1234 5678"
put /alice/private/anna.vcf anna2 "Anna de Vries" 0201111111
root="https://alice@127.0.0.1:$port/"

status="$(run by-name --cacert "$ca" import "https://alice@localhost:$port/" print)"
[ "$status" -eq 0 ] || fail "discovery by name: status $status: $(cat "$work/by-name.err")"
[ "$(entries by-name | wc -l)" -eq 5 ] || fail "discovery by name found: $(entries by-name)"

status="$(run other-ca --cacert "$(winpath "$work/other.pem")" import "$root" print)"
[ "$status" -eq 1 ] || fail "a certificate of another CA gave status $status"
expect_err other-ca "the certificate of the address book at 127.0.0.1 did not verify"

status="$(run other-address --cacert "$ca" import "https://alice@127.0.0.2:$other_port/" print)"
[ "$status" -eq 1 ] || fail "a certificate that names another address gave status $status"
expect_err other-address "the certificate of the address book at 127.0.0.2 did not verify"

status="$(run discovery --cacert "$ca" import "$root" print)"
[ "$status" -eq 0 ] || fail "discovery from the root: status $status: $(cat "$work/discovery.err")"
[ "$(entries discovery | wc -l)" -eq 5 ] || fail "discovery found: $(entries discovery)"
expect_err discovery "5 numbers from 5 contacts read from https://127.0.0.1:$port/"
# Radicale compresses what it is asked to: the Windows libcurl (built with zlib) asks and reads it
# as the Linux one does, so on a first run it moves no more bytes than the Linux quillet-cli for
# the same book (its requests name fewer encodings; without zlib it moved a quarter more).
bytes_of() { sed -n 's/^address book server .*, \([0-9]*\) bytes\r*$/\1/p' "$1"; }
QUILLET_ADDRESSBOOK_PASSWORD=secret XDG_CACHE_HOME="$work/linux-cache" \
  "$linux_cli" --cacert "$work/ca.pem" import "$root" >/dev/null 2>"$work/linux.err" ||
  fail "the Linux quillet-cli's import failed: $(cat "$work/linux.err")"
windows_bytes="$(bytes_of "$work/discovery.err")" linux_bytes="$(bytes_of "$work/linux.err")"
[ -n "$windows_bytes" ] && [ -n "$linux_bytes" ] && [ "$windows_bytes" -le "$linux_bytes" ] ||
  fail "the answers were not taken compressed: $windows_bytes bytes, on Linux $linux_bytes"

status="$(run category --cacert "$ca" --category SALES import "$root" print)"
[ "$status" -eq 0 ] || fail "--category: status $status: $(cat "$work/category.err")"
[ "$(entries category | tr '\n' '|')" = "anna Smit;0205550102|Ben & Co;0205550103|" ] ||
  fail "--category SALES gave: $(entries category)"

put /alice/work/zoe.vcf zoe "Zoë Zwart" "020 555 9999"
dav -o /dev/null -X DELETE "$base/alice/private/bert.vcf"
status="$(run token --cacert "$ca" import "$root" print)"
[ "$status" -eq 0 ] || fail "the second run: status $status: $(cat "$work/token.err")"
expect_err token "/alice/work/: 3 cards; 1 fetched, 0 deleted since the last run (sync token)"
expect_err token "/alice/private/: 1 cards; 0 fetched, 1 deleted since the last run (sync token)"

for c in zoe anna ben; do dav -o /dev/null -X DELETE "$base/alice/work/$c.vcf"; done
status="$(run brake --cacert "$ca" import "$root" print)"
[ "$status" -eq 1 ] || fail "a book that shrank by more than half gave status $status"
expect_err brake "quillet-cli: the address book gave 1 entries, 4 last time: not used; --allow-shrink takes it"
[ ! -s "$work/brake.out" ] || fail "the braked run went on to print"

# --- LDAP: slapd, a simple bind with the netrc login ------------------------------------------
mkdir -p "$work/slapd-db"
cat >"$work/slapd.conf" <<CONF
TLSCACertificateFile $work/ca.pem
TLSCertificateFile $work/server.pem
TLSCertificateKeyFile $work/server.key
include /etc/ldap/schema/core.schema
include /etc/ldap/schema/cosine.schema
include /etc/ldap/schema/inetorgperson.schema
pidfile $work/slapd.pid
modulepath /usr/lib/ldap
moduleload back_mdb
database mdb
maxsize 10485760
suffix "dc=example,dc=org"
rootdn "cn=admin,dc=example,dc=org"
rootpw admin
directory $work/slapd-db
access to attrs=userPassword by anonymous auth by * none
access to dn.subtree="ou=staff,dc=example,dc=org" by users read by * none
access to dn.subtree="ou=tls,dc=example,dc=org" by users tls_ssf=1 read by * none
access to * by * read
CONF
# slapd gets a port the system has just handed out; when a connection made elsewhere took it
# before slapd bound it, slapd ends at once and gets another.
for attempt in 1 2 3 4 5; do
  ldap_port="$(system_port)"
  slapd -f "$work/slapd.conf" -h "ldap://127.0.0.1:$ldap_port/" -d 0 >"$work/slapd.log" 2>&1 &
  slapd=$!
  track $slapd
  slapd_listens() { listening "$slapd" | grep -q .; }
  if wait_for 20 slapd_listens; then break; fi
  kill -0 "$slapd" 2>/dev/null && fail "slapd did not listen: $(cat "$work/slapd.log")"
  [ "$attempt" -lt 5 ] || fail "slapd did not start: $(cat "$work/slapd.log")"
done
ldap="ldap://127.0.0.1:$ldap_port/"
wait_for 20 ldapsearch -x -H "$ldap" -b "" -s base >/dev/null || fail "slapd did not start"
ldapadd -x -H "$ldap" -D cn=admin,dc=example,dc=org -w admin >/dev/null <<LDIF
dn: dc=example,dc=org
objectClass: dcObject
objectClass: organization
o: Example
dc: example

dn: ou=staff,dc=example,dc=org
objectClass: organizationalUnit
ou: staff

dn: ou=people,dc=example,dc=org
objectClass: organizationalUnit
ou: people

dn: ou=tls,dc=example,dc=org
objectClass: organizationalUnit
ou: tls

dn: cn=Anna Smit,ou=people,dc=example,dc=org
objectClass: inetOrgPerson
cn: Anna Smit
sn: Smit
telephoneNumber: 020 555 0102

dn: cn=Tess,ou=tls,dc=example,dc=org
objectClass: inetOrgPerson
cn: Tess
sn: Tess
telephoneNumber: 020 7

dn: uid=reader,dc=example,dc=org
objectClass: account
objectClass: simpleSecurityObject
uid: reader
userPassword: readpw

dn: cn=Zoë Zwart,ou=staff,dc=example,dc=org
objectClass: inetOrgPerson
cn: Zoë Zwart
sn: Zwart
telephoneNumber: 020 555 0101
mobile: 06 1234 5678

dn: cn=Secret,ou=staff,dc=example,dc=org
objectClass: inetOrgPerson
cn: Secret
sn: Secret
telephoneNumber: 020 5
LDIF
staff="${ldap}ou=staff,dc=example,dc=org??sub?(telephoneNumber=*)"
printf 'machine 127.0.0.1 login uid=reader,dc=example,dc=org password readpw\n' >"$work/netrc"
status="$(run ldap --netrc-file "$(winpath "$work/netrc")" import "$staff" print)"
[ "$status" -eq 0 ] || fail "LDAP with a simple bind: status $status: $(cat "$work/ldap.err")"
zoe="Zo$(printf '\xeb') Zwart"
# A contact's numbers in the entry's own order.
[ "$(entries ldap | tr '\n' '|')" = "Secret;0205|$zoe (werk);0205550101|$zoe (mobiel);0612345678|" ] ||
  fail "LDAP gave: $(entries ldap)"
clear="warning: the password for the address book at 127.0.0.1 goes over the network in clear; use ldaps:// or --starttls"
expect_err ldap "$clear"

# No login: an anonymous bind, as on Linux (Negotiate needs a domain).
status="$(run ldap-anonymous import "${ldap}ou=people,dc=example,dc=org" print)"
[ "$status" -eq 0 ] || fail "LDAP without a login: status $status: $(cat "$work/ldap-anonymous.err")"
[ "$(entries ldap-anonymous)" = "Anna Smit;0205550102" ] || fail "anonymous LDAP gave: $(entries ldap-anonymous)"

# ou=tls is readable only over TLS: StartTLS before the bind, by the option or the extension.
tls="${ldap}ou=tls,dc=example,dc=org"
status="$(run ldap-starttls --netrc-file "$(winpath "$work/netrc")" --starttls import "$tls" print)"
[ "$status" -eq 0 ] || fail "LDAP with --starttls: status $status: $(cat "$work/ldap-starttls.err")"
[ "$(entries ldap-starttls)" = "Tess;0207" ] || fail "LDAP with --starttls gave: $(entries ldap-starttls)"
! grep -qF "in clear" "$work/ldap-starttls.err" || fail "--starttls was warned of as clear"
status="$(run ldap-extension --netrc-file "$(winpath "$work/netrc")" import "$tls????!StartTLS" print)"
[ "$status" -eq 0 ] || fail "LDAP with !StartTLS: status $status: $(cat "$work/ldap-extension.err")"
[ "$(entries ldap-extension)" = "Tess;0207" ] || fail "LDAP with !StartTLS gave: $(entries ldap-extension)"
printf 'machine 127.0.0.1 login uid=reader,dc=example,dc=org password wrong-horse\n' >"$work/netrc"
status="$(run ldap-refused --netrc-file "$(winpath "$work/netrc")" import "$staff")"
[ "$status" -eq 1 ] || fail "a wrong LDAP password gave status $status"
expect_err ldap-refused "quillet-cli: the address book at 127.0.0.1 did not accept the user name and password"
! grep -q wrong-horse "$work/ldap-refused.err" || fail "the LDAP password was shown"

# The failures' kinds, which the window words itself, from the reader of the Windows build.
# A port that refuses: a socket bound and never listening, held until the script ends.
python3 -c 'import socket, time; s = socket.socket(); s.bind(("127.0.0.1", 0))
print(s.getsockname()[1], flush=True); time.sleep(3600)' >"$work/refusing-port" &
track $!
wait_for 10 test -s "$work/refusing-port" || fail "no refusing port"
QUILLET_TEST_LDAP="$ldap" QUILLET_TEST_UNUSED="$(cat "$work/refusing-port")" \
  bounded_wine "$(dirname "$cli")/addressbook_windows_tests.exe" >"$work/kinds.log" 2>&1 ||
  fail "the Windows reader's failures: $(cat "$work/kinds.log")"

# One page without end and without a paging cookie: read an entry at a time, abandoned at the
# bound (before, the whole page was held until the time-out).
mkfifo "$work/page-in"
"$page_server" <"$work/page-in" >"$work/page-url" &
track $!
exec 4>"$work/page-in"
wait_for 10 test -s "$work/page-url" || fail "the LDAP page server did not start"
status="$(run ldap-page import "$(head -n 1 "$work/page-url")")"
exec 4>&-
[ "$status" -eq 1 ] || fail "a page without end gave status $status"
expect_err ldap-page "quillet-cli: the address book at 127.0.0.1 holds more than 50000 entries: not read"
echo "address-book test: passed" >&2
