// The program that each layer's library is linked into whole, with only the layers below it
// (quorvane_layer_link_check in CMakeLists.txt): it links only when the layer calls nothing
// above it. It is built, never run.
int main() { return 0; }
