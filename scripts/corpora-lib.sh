# Functions shared by the scripts/corpora.d steps; a step sources this file. Nothing runs here.

# require_tools <step> <tool>...: true when every tool is there; otherwise says which one is
# missing (the step then makes no corpus, and the tests that need it say so).
require_tools() {
    local step=$1 tool
    shift
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "$step: $tool is missing (run scripts/install-deps); corpus not made" >&2
            return 1
        fi
    done
}

# debian_package <corpora> <package>: prints the path of the package's .deb, downloaded with
# apt-get into <corpora>/.packages the first time (nothing is installed), so that several steps
# unpacking the same package download it once. Fails with a message when it cannot.
debian_package() {
    local cache="$1/.packages" package=$2
    mkdir -p "$cache"
    if ! compgen -G "$cache/${package}_*.deb" >/dev/null; then
        if ! (cd "$cache" && apt-get download -qq "$package" >/dev/null 2>&1); then
            echo "apt-get download $package failed (run apt-get update?)" >&2
            return 1
        fi
    fi
    local debs=("$cache/${package}"_*.deb)
    echo "${debs[0]}"
}

# go_image_source <corpora> <folder>: unpacks the Go source package into <folder> and prints the
# path of its src/image folder, whose testdata holds PNG, JPEG and GIF files.
go_image_source() {
    local deb
    deb=$(debian_package "$1" golang-1.19-src) || return 1
    dpkg-deb -x "$deb" "$2"
    local src
    src=$(echo "$2"/usr/share/go-*/src/image)
    if [ ! -d "$src/testdata" ]; then
        echo "no image testdata in $deb" >&2
        return 1
    fi
    echo "$src"
}
