/*
 * Ignores its arguments, prints one line on stderr and exits with status 1.
 */
#include <cstdio>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::fputs("pcx2png: not ready yet\n", stderr);
    return 1;
}
