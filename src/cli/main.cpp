// Placeholder until the command-line converter lands.
int main() { return 0; }
