/* A stand-in for a DLL that someone left in the program's folder under a
   system DLL's name (msimg32.dll): it exports that DLL's function, so a
   program that took it would find what it looks for. */
__declspec(dllexport) int GradientFill(void) {
    return 0;
}
