// Placeholder until the SDL host lands.
int main() { return 0; }
