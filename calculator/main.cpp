#include <cstdio>

int main()
{
    std::puts("Vobrenix: the main window is not built yet.");
    return 0;
}
