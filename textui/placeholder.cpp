// placeholder until the first module of this folder lands
namespace textui_placeholder { int unused = 0; }
