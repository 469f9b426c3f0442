#!/usr/bin/env bash
# Starts the sandbox Kamailio in the foreground for trying the softphone by hand:
# secure WebSocket on 127.0.0.1, registrations in memory, digest users from the
# command line. A CA and a server certificate are made fresh in a private folder;
# point the client's trusted CAs at the printed ca.pem.
#   tools/sandbox/kamailio/run-kamailio.sh [-p port] [-d domain] user:password...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
port=15568
domain=sip.marvik.test
while getopts "p:d:" opt; do
    case $opt in
    p) port=$OPTARG ;;
    d) domain=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-p port] [-d domain] user:password..." >&2; exit 2; }

run=$(mktemp -d)
chmod 700 "$run"
trap 'rm -rf "$run"' EXIT

users=""
for pair in "$@"; do
    user=${pair%%:*}
    pass=${pair#*:}
    if ! [[ $user =~ ^[A-Za-z0-9._~*+!-]+$ && $pass =~ ^[A-Za-z0-9._~*+!-]+$ ]]; then
        echo "users and passwords take letters, digits and -_.!~*+ only" >&2
        exit 2
    fi
    users+="    \$sht(users=>$user) = \"$pass\";"$'\n'
done

(
    cd "$run"
    printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n' > server.ext
    openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 7 -subj "/CN=Marvik Sandbox CA" \
        -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign 2>/dev/null
    openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj /CN=localhost 2>/dev/null
    openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 7 \
        -extfile server.ext 2>/dev/null
)

secret=$(openssl rand -hex 16)
USERS="$users" python3 - "$here" "$run" "$port" "$domain" "$secret" <<'PY'
import os, sys
here, run, port, domain, secret = sys.argv[1:]
cfg = open(f"{here}/kamailio.cfg.in").read()
for k, v in {"@DOMAIN@": domain, "@WSS_PORT@": port, "@TRUSTED_PORT@": str(int(port) + 1), "@RUN_DIR@": run, "@AUTH_SECRET@": secret,
             "@MODULE_DIR@": "/usr/lib/x86_64-linux-gnu/kamailio/modules", "@USERS@": os.environ["USERS"]}.items():
    cfg = cfg.replace(k, v)
open(f"{run}/kamailio.cfg", "w").write(cfg)
tls = open(f"{here}/tls.cfg.in").read().replace("@KEY_FILE@", f"{run}/server.key").replace("@CERT_FILE@", f"{run}/server.pem")
open(f"{run}/tls.cfg", "w").write(tls)
PY

cp "$run/ca.pem" "${MARVIK_SANDBOX_CA:-/tmp/marvik-sandbox-ca.pem}"
echo "Kamailio on wss://127.0.0.1:$port/ for $domain; trust ${MARVIK_SANDBOX_CA:-/tmp/marvik-sandbox-ca.pem}"
echo "Trusted MESSAGE port: udp 127.0.0.1:$((port + 1))"
kamailio -f "$run/kamailio.cfg" -DD -E -m 64 -M 8 -Y "$run" -P "$run/kamailio.pid"
