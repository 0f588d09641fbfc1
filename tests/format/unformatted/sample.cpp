// A file laid out otherwise than the project's style: the format check must name it.
int  twice( int x ){
return x*2 ;}
