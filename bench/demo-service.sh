# Sourced by the benchmarks: a scratch folder ($work) and the build's demo
# download service on a free loopback port, serving a package, and what its
# banner says; both go when the benchmark ends.
#
#   start_demo_service BUILD PACKAGE LOG
#
# sets service (its process), service_url, package_url, identifier and
# password.

work=$(mktemp -d)
service=""
cleanup() {
    [ -n "$service" ] && kill "$service" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_demo_service() {
    "$1/bin/sendara-demo-service" --port 0 --package "$2" >"$3" 2>&1 &
    service=$!
    for _ in $(seq 100); do grep -q "Demo credentials" "$3" && break; sleep 0.1; done
    service_url=$(sed -n 's/.*sign-in and invoice: *\(\S*\).*/\1/p' "$3")
    package_url=$(sed -n 's/.*package: *\(\S*\)sendara\.zip.*/\1/p' "$3")
    identifier=$(sed -n 's/.*identifier \(\S*\) .*/\1/p' "$3")
    password=$(sed -n 's/.*password \(\S*\).*/\1/p' "$3")
}

# The demo school's credentials file (only its owner reads it) at PATH.
write_credentials() {
    (umask 077 && printf 'identificador=%s\nclave=%s\npersona=Ana Ruiz Gomez\n' \
        "$identifier" "$password" >"$1")
}
