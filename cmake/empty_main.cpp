// Gives the target that carries the suites' precompiled header a program to link.
int main() {
    return 0;
}
