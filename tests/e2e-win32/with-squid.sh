#!/usr/bin/env bash
# Runs a Windows test program while three squid proxies (Debian's package)
# listen on free loopback ports: one plain, one that asks for Basic
# authentication (user "sendara", password "s3creto"), one that asks for NTLM
# (squid's ntlm_fake_auth, which runs the exchange and takes any user):
#   with-squid.sh WINE-RUN PREFIX PROGRAM.exe [ARGUMENTS...]
# The program finds their ports in SENDARA_SQUID_PLAIN, SENDARA_SQUID_BASIC and
# SENDARA_SQUID_NTLM, and each one's access log in the same name with "_LOG"
# added, as Wine's drive Z: shows it. Each squid resolves "sendara.test" to
# 127.0.0.1. The
# program runs in a Wine prefix of its own (the given one with "-proxy"
# added), as it changes the user's Internet settings, which every program of
# a prefix reads. The proxies are stopped when the program ends.
set -euo pipefail

wine_run=$1
prefix=$2
shift 2
helpers=/usr/lib/squid
work=$(mktemp -d)
pids=()
stop() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 143' TERM INT

if [ ! -x /usr/sbin/squid ]; then
    echo "with-squid.sh: squid is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
# squid gives up root's rights to the "proxy" user, which must write here.
chmod 777 "$work"

free_port() {
    local port
    while :; do
        port=$((20000 + RANDOM % 40000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return
        fi
    done
}

# start_squid NAME AUTH: starts one squid, sets its port in the variable NAME.
# A port found free can be taken by another program before squid binds it (on
# a machine where other tests run): squid is then started on another.
start_squid() {
    local attempt
    for attempt in 1 2 3 4 5; do
        if start_squid_once "$@"; then
            return
        fi
        if ! grep -q 'Address already in use' "$work/$1/cache.log" "$work/$1/squid.out"; then
            break
        fi
        echo "with-squid.sh: squid ($2) found its port taken (attempt $attempt)" >&2
        rm -rf "${work:?}/$1"
    done
    echo "with-squid.sh: squid ($2) did not start:" >&2
    cat "$work/$1/squid.out" "$work/$1/cache.log" >&2
    exit 1
}

start_squid_once() {
    local name=$1 auth=$2 dir="$work/$1" port
    port=$(free_port)
    mkdir "$dir"
    chmod 777 "$dir"
    echo "127.0.0.1 localhost sendara.test" >"$dir/hosts"
    echo "sendara:$(openssl passwd -apr1 s3creto)" >"$dir/passwords"
    : >"$dir/cache.log"
    : >"$dir/access.log"
    chmod 666 "$dir"/*
    {
        echo "http_port 127.0.0.1:$port"
        echo "pid_filename none"
        echo "cache_log $dir/cache.log"
        echo "access_log stdio:$dir/access.log"
        echo "cache_store_log none"
        echo "cache deny all"
        echo "cache_mem 8 MB"
        echo "coredump_dir $dir"
        echo "shutdown_lifetime 0 seconds"
        echo "hosts_file $dir/hosts"
        echo "dns_nameservers 127.0.0.1"
        echo "visible_hostname sendara-test-proxy"
        if [ "$(id -u)" = 0 ]; then
            echo "cache_effective_user proxy"
        fi
        case $auth in
        basic)
            echo "auth_param basic program $helpers/basic_ncsa_auth $dir/passwords"
            echo "auth_param basic children 1"
            echo "auth_param basic realm Sendara test proxy"
            echo "acl users proxy_auth REQUIRED"
            echo "http_access allow localhost users"
            ;;
        ntlm)
            echo "auth_param ntlm program $helpers/ntlm_fake_auth"
            echo "auth_param ntlm children 1"
            echo "acl users proxy_auth REQUIRED"
            echo "http_access allow localhost users"
            ;;
        *) echo "http_access allow localhost" ;;
        esac
        echo "http_access deny all"
    } >"$dir/squid.conf"
    /usr/sbin/squid -N -f "$dir/squid.conf" >"$dir/squid.out" 2>&1 &
    pids+=($!)
    local tries=0
    until (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do
        if ! kill -0 "${pids[-1]}" 2>/dev/null || [ $((tries += 1)) -gt 600 ]; then
            kill "${pids[-1]}" 2>/dev/null || true
            wait "${pids[-1]}" 2>/dev/null || true
            unset 'pids[-1]'
            return 1
        fi
        sleep 0.05
    done
    export "$name=$port"
    export "${name}_LOG=Z:${dir//\//\\}\\access.log"
}

start_squid SENDARA_SQUID_PLAIN plain
start_squid SENDARA_SQUID_BASIC basic
start_squid SENDARA_SQUID_NTLM ntlm

"$wine_run" "$prefix-proxy" "$@"
