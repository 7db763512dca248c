# Sourced by the download benchmarks (run.sh, run-resume.sh): a work folder
# and a server in the background on a loopback port, both gone when the
# script exits, and the median of numbers.
#
#   source bench/download/loopback-server.sh
#   start_server PORT COMMAND [ARGUMENTS...]   # returns once PORT accepts
#   printf '%s\n' "${times[@]}" | median

work=$(mktemp -d)
server_pid=
stop_server() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap stop_server EXIT

# Starts the command and waits until 127.0.0.1:PORT takes a connection; fails
# when the server ends first or has not listened within 10 s.
start_server() {
    local port=$1 tries=0
    shift
    "$@" >/dev/null 2>&1 &
    server_pid=$!
    until (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do
        if ! kill -0 "$server_pid" 2>/dev/null || [ $((tries += 1)) -gt 100 ]; then
            echo "$0: the server on port $port did not start: $*" >&2
            exit 1
        fi
        sleep 0.1
    done
}

median() { sort -g | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
